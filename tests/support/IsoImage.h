#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brimline::testkit {

// One entry of a directory tree of an ISO 9660 image, read back from the image file: its path
// in that tree, from the root ("/top/name"), whether it is a folder, and where its data is.
struct ImageEntry {
    std::string path;
    bool folder = false;
    std::uint32_t extent = 0;
    std::uint32_t bytes = 0;
};

// The tree of the primary volume descriptor, named as Rock Ridge names it (the bytes of each
// name as the writer recorded them, continuation areas followed). Throws std::runtime_error on
// an image it cannot read.
[[nodiscard]] std::vector<ImageEntry> rockRidgeTree(const std::string& imageFile);

// The Joliet tree, its UCS-2 names given as UTF-8. Throws std::runtime_error when the image has
// none or cannot be read.
[[nodiscard]] std::vector<ImageEntry> jolietTree(const std::string& imageFile);

} // namespace brimline::testkit
