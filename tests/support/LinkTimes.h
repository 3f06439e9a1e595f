#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brimline::testkit {

// The time stamps of a symbolic link's TF field, in the order genisoimage writes them.
enum class Stamp : std::uint8_t { modified, accessed, changed };

// A link target that sends genisoimage's look through the link's fields onto a byte of a time
// stamp (3 the hour, 4 the minute, 5 the second, 6 the offset from Greenwich): of two components,
// 353 bytes in all, the first longer than 161 by as many bytes as the look lands into the field.
[[nodiscard]] std::string targetLandingOn(Stamp stamp, int byte);

// A local time, as the fields of a time stamp name it.
struct LocalTime {
    int year = 2026;
    int month = 6;
    int day = 15;
    int hour = 13;
    int minute = 37;
    int second = 41;
};

// The local time zone of this process, and of the programs it runs, for as long as the setting
// lives; then the one before comes back.
class ZoneSetting {
public:
    explicit ZoneSetting(const std::string& zone);
    ~ZoneSetting();
    ZoneSetting(const ZoneSetting&) = delete;
    ZoneSetting& operator=(const ZoneSetting&) = delete;

private:
    std::optional<std::string> m_before;
};

// The seconds since the epoch of a local time in the zone now set.
[[nodiscard]] std::int64_t secondsAt(const LocalTime& time);

// Sets the modification and access times of a symbolic link itself, not of what it names. The
// link's change time becomes now.
void setLinkTimes(const std::string& path, std::int64_t modified, std::int64_t accessed);

// The change time of a symbolic link itself.
[[nodiscard]] std::int64_t linkChangeTime(const std::string& path);

} // namespace brimline::testkit
