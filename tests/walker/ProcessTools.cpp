/*
 * Runs a function in a forked child and brings its text back over a close-on-exec pipe. The child
 * writes the whole result and leaves with _exit, skipping atexit handlers and static destructors.
 * The parent reads until the pipe closes, then reaps the child. writeAll stops quietly on a failed
 * write, and readAll stops at end or on error.
 */
#include "ChildProcess.h"

#include <exception>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimline {

namespace {

void writeAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t now = ::write(descriptor, text.data() + written, text.size() - written);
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

} // namespace

std::string runInChild(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        return "child: no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string result;
        try {
            // Only std::exception is caught; its message becomes the result.
            result = body();
        } catch (const std::exception& error) {
            result = std::string("child: exception: ") + error.what();
        }
        writeAll(channel[1], result);
        ::_exit(0);
    }
    ::close(channel[1]);
    // Reading ends only once every write end is closed, which is why the parent closes its own
    // first.
    std::string result = child > 0 ? readAll(channel[0]) : "child: no fork";
    ::close(channel[0]);
    int status = 0;
    // A killed child, or one not reaped, replaces any text it sent with this failure text.
    if (child > 0 && (::waitpid(child, &status, 0) != child || !WIFEXITED(status))) {
        result = "child: did not finish";
    }
    return result;
}

} // namespace brimline
