#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brimline::testing {

// The size in sectors of a disc holding folders as its top-level folders (name on the disc,
// folder on this machine), laid out by a plain recursive walk of its own, one folder at a time.
// The independent way of feeding the image layout that the walker's estimate is checked against.
[[nodiscard]] std::uint64_t
imageOfTree(const std::vector<std::pair<std::string, std::string>>& topFolders);

// What xorriso says the same disc takes, in sectors, written with Joliet and Rock Ridge.
[[nodiscard]] std::uint64_t
xorrisoSectors(const std::vector<std::pair<std::string, std::string>>& topFolders);

} // namespace brimline::testing
