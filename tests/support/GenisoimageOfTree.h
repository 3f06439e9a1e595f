#pragma once

#include "tests/support/Xorriso.h"

#include <cstdint>
#include <string>

namespace brimline::testkit {

// The disc genisoimage makes of those folders as the genisoimage layout sees it, fed by a plain
// recursive walk of its own, one folder at a time: its size in sectors, and the path on the disc
// of an entry for which genisoimage writes no image (empty when it writes one). Top-level folders
// of one name, and folders of one name inside them, are merged as genisoimage merges them.
struct GenisoimageDisc {
    std::uint64_t sectors = 0;
    std::string stopsWriter;
    std::string hangsWriter; // the first symbolic link on which genisoimage never finishes
};
[[nodiscard]] GenisoimageDisc genisoimageOfTree(const TopFolders& topFolders);

} // namespace brimline::testkit
