#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brimline::testkit {

// Top-level folders of a disc: the name on the disc and the folder on this machine.
using TopFolders = std::vector<std::pair<std::string, std::string>>;

// What xorriso says a disc holding those folders takes, in sectors of 2048 bytes, written as
// ISO 9660 with Joliet and Rock Ridge. The oracle of the disc image tests; Brimline never runs it.
[[nodiscard]] std::uint64_t xorrisoSectors(const TopFolders& topFolders);

// What xorriso said, line by line, while it wrote the image of those folders to `imageFile`,
// and whether it wrote one.
struct XorrisoWrite {
    bool written = false;
    std::vector<std::string> messages;
};
[[nodiscard]] XorrisoWrite xorrisoWrite(const TopFolders& topFolders, const std::string& imageFile);

} // namespace brimline::testkit
