#pragma once

#include <cstdlib>

namespace brimline::fuzz {

// A broken property ends the run at once, so that libFuzzer keeps the input that broke it.
inline void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace brimline::fuzz
