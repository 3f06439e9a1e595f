/*
 * Process helpers for tests. runInChild forks, runs a body in the child and sends its text back
 * through a pipe. It turns exceptions, signals and non-zero exits into texts starting "child:".
 * The other functions drop root privileges and count this process's descriptors and threads from
 * /proc.
 */
#include "tests/support/ProcessTools.h"

#include "tests/support/Polling.h"

#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <string.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace brimline {

namespace {

void writeAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t now = ::write(descriptor, text.data() + written, text.size() - written);
        // A failed or zero-byte write ends the loop, leaving the rest unsent.
        if (now <= 0) {
            return;
        }
        written += static_cast<std::size_t>(now);
    }
}

std::string readAll(int descriptor) {
    std::string text;
    char buffer[4096];
    for (ssize_t now; (now = ::read(descriptor, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(now));
    }
    return text;
}

// Entries of a folder under /proc, not counting the descriptor that lists them.
std::size_t countEntries(const char* folder) {
    DIR* listing = ::opendir(folder);
    if (listing == nullptr) {
        return 0;
    }
    std::size_t count = 0;
    while (const dirent* entry = ::readdir(listing)) {
        // Names starting with a dot are skipped, which drops "." and "..".
        count += entry->d_name[0] != '.' ? 1 : 0;
    }
    ::closedir(listing);
    return count;
}

} // namespace

std::string runInChild(const std::function<std::string()>& body) {
    int channel[2];
    // O_CLOEXEC keeps both ends of the pipe out of any program the body runs.
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        return "child: no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& error) {
            result = std::string("child: exception: ") + error.what();
        }
        // _exit afterwards ends the child without running atexit handlers or flushing stdio
        // buffers it inherited.
        writeAll(channel[1], result);
        ::_exit(0);
    }
    ::close(channel[1]);
    // The parent closes its write end first, so the read stops at end of file once the child
    // exits. Reading before waitpid keeps a child with much output from blocking on a full pipe.
    std::string result = child > 0 ? readAll(channel[0]) : "child: no fork";
    ::close(channel[0]);
    int status = 0;
    // Checked in order: a failed wait, then a signal, then a non-zero exit. On a failed fork the
    // text stays "child: no fork".
    if (child > 0 && ::waitpid(child, &status, 0) != child) {
        result = "child: did not finish";
    } else if (child > 0 && WIFSIGNALED(status)) {
        result = "child: killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
                 ::strsignal(WTERMSIG(status)) + ")";
    } else if (child > 0 && WEXITSTATUS(status) != 0) {
        // A sanitizer's report of a fault ends the child with a status of its own.
        result = "child: ended with status " + std::to_string(WEXITSTATUS(status));
    }
    return result;
}

bool dropPrivileges() {
    if (::geteuid() != 0) {
        return true;
    }
    const passwd* nobody = ::getpwnam("nobody");
    // The order is groups, then group, then user, because after setuid drops root the groups can
    // no longer be changed. The last geteuid confirms that root is gone.
    return nobody != nullptr && ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
           ::setuid(nobody->pw_uid) == 0 && ::geteuid() != 0;
}

std::size_t openDescriptorCount() {
    // Subtracts the descriptor that opendir holds while listing /proc/self/fd.
    return countEntries("/proc/self/fd") - 1;
}

std::size_t threadCount() {
    return countEntries("/proc/self/task");
}

std::size_t settledThreadCount(std::size_t expected) {
    (void)testkit::waitFor([&] { return threadCount() <= expected; }, 2000);
    return threadCount();
}

} // namespace brimline
