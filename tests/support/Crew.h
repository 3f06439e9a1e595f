#pragma once

#include "core/walk/FolderWalker.h"

#include <cstddef>

namespace brimline {

// The walkers that every behaviour is checked with: one thread alone, a crew that starts all
// its helpers at once, and a larger one that starts them partway through the walk.
struct Crew {
    const char* name;
    int threads;
    std::size_t helpAfterEntries;

    [[nodiscard]] FolderWalker walker() const { return FolderWalker(threads, helpAfterEntries); }
};

inline constexpr Crew crews[] = {
    {"one thread", 1, 0},
    {"four threads from the start", 4, 0},
    {"eight threads after 500 entries", 8, 500},
};

} // namespace brimline
