#pragma once

#include "tests/support/Xorriso.h"

#include <cstdint>
#include <string>

namespace brimline::testkit {

// What genisoimage says a disc holding those folders takes, in sectors of 2048 bytes, given the
// arguments K3b passes by default (and, like K3b, -disable-deep-relocation when a folder lies
// deeper than the seventh level). The oracle of the genisoimage layout tests; Brimline never runs
// it.
[[nodiscard]] std::uint64_t genisoimageSectors(const TopFolders& topFolders);

// The same where K3b's question on hidden files is answered "Do Not Add": a watched folder whose
// name begins with a dot left out, and below the others each such name with all below it.
[[nodiscard]] std::uint64_t genisoimageVisibleSectors(const TopFolders& topFolders);

// Whether genisoimage tells the size of a disc holding those folders within a few seconds, where
// it takes milliseconds: false where it would go on for ever.
[[nodiscard]] bool genisoimageFinishes(const TopFolders& topFolders);

// What genisoimage does given those folders and `imageFile`: whether it writes the image and ends
// well, and whether it says the path tables it wrote do not match its folders.
struct GenisoimageWrite {
    bool written = false;
    bool pathTablesMismatch = false;
};
[[nodiscard]] GenisoimageWrite genisoimageWrite(const TopFolders& topFolders,
                                                const std::string& imageFile,
                                                bool leavesOutDotted = false);

// Whether genisoimage writes a sound image of those folders to `imageFile`: it ends well and
// reports no path tables that do not match its folders.
[[nodiscard]] bool genisoimageWrites(const TopFolders& topFolders, const std::string& imageFile);
// The same without hidden files, as genisoimageVisibleSectors.
[[nodiscard]] bool genisoimageVisibleWrites(const TopFolders& topFolders,
                                            const std::string& imageFile);

} // namespace brimline::testkit
