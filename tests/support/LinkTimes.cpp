/*
 * Helpers for tests of symbolic-link time stamps. They build a link target of a chosen shape and
 * switch the process's time zone for one scope. They also turn a local time into epoch seconds in
 * that zone, and set or read a link's own times without following it.
 */
#include "tests/support/LinkTimes.h"

#include "tests/support/Repeated.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>

namespace brimline::testkit {

std::string targetLandingOn(Stamp stamp, int byte) {
    // Stamp modified (0) with byte 3 gives 169, so the target is 169 "a", a slash and 184 "b". The
    // two components always total 353 bytes.
    const int first = 161 + 5 + 7 * static_cast<int>(stamp) + byte;
    return repeated("a", first) + "/" + repeated("b", 353 - first);
}

ZoneSetting::ZoneSetting(const std::string& zone) {
    // TZ is remembered only when set, so the destructor can unset it again; tzset makes later
    // mktime calls use the new zone.
    if (const char* before = std::getenv("TZ")) {
        m_before = before;
    }
    ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
}

ZoneSetting::~ZoneSetting() {
    if (m_before) {
        ::setenv("TZ", m_before->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

std::int64_t secondsAt(const LocalTime& time) {
    std::tm fields{};
    fields.tm_year = time.year - 1900;
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    // -1 lets mktime decide from the zone whether summer time applies. June 2026 becomes tm_mon 5
    // and tm_year 126.
    fields.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&fields));
}

void setLinkTimes(const std::string& path, std::int64_t modified, std::int64_t accessed) {
    // utimensat takes the access time first; AT_SYMLINK_NOFOLLOW changes the link itself.
    const timespec times[2] = {{static_cast<time_t>(accessed), 0},
                               {static_cast<time_t>(modified), 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        throw std::runtime_error("cannot set the times of " + path);
    }
}

std::int64_t linkChangeTime(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        throw std::runtime_error("cannot examine " + path);
    }
    return static_cast<std::int64_t>(status.st_ctim.tv_sec);
}

} // namespace brimline::testkit
