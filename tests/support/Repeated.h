#pragma once

#include <string>

namespace brimline::testkit {

// A piece of text `times` times over, as long names are made.
[[nodiscard]] inline std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

} // namespace brimline::testkit
