#pragma once

#include <cstdlib>
#include <string>

namespace brimline::testkit {

// How long a writer may take over the small trees of the tests before it counts as writing no
// image: genisoimage loops for good over some symbolic links. Twenty seconds, or as many as
// BRIMLINE_WRITER_SECONDS says: a long run of trees that finds such a link again and again
// while it shrinks them may wait less.
[[nodiscard]] inline int writerSecondsLimit() {
    const char* seconds = std::getenv("BRIMLINE_WRITER_SECONDS");
    return seconds != nullptr && std::atoi(seconds) > 0 ? std::atoi(seconds) : 20;
}

// A word of a shell command that the shell passes on as it is, whatever bytes it holds.
[[nodiscard]] inline std::string shellWord(const std::string& text) {
    std::string word = "'";
    for (const char c : text) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

// The graft point "name/=path" of a top-level folder, as a shell word. Both writers read '\' as
// escaping the next character of a graft point, so that '=' and '\' in a name or a path stand
// for themselves (xorriso's and genisoimage's -graft-points).
[[nodiscard]] inline std::string graftPoint(const std::string& name, const std::string& path) {
    const auto escaped = [](const std::string& text) {
        std::string out;
        for (const char c : text) {
            if (c == '=' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        return out;
    };
    return shellWord(escaped(name) + "/=" + escaped(path));
}

// The command run with the writers' time limit: it ends, killed, when the limit passes.
[[nodiscard]] inline std::string timeLimited(const std::string& command) {
    return "timeout " + std::to_string(writerSecondsLimit()) + " " + command;
}

} // namespace brimline::testkit
