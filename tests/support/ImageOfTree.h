#pragma once

#include "core/image/DiscImage.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brimline::testkit {

// The size in sectors of a disc holding folders as its top-level folders (name on the disc,
// folder on this machine), laid out by a plain recursive walk of its own, one folder at a time:
// the image layout fed without the walker, as a writer writes it.
[[nodiscard]] std::uint64_t
imageOfTree(const std::vector<std::pair<std::string, std::string>>& topFolders,
            image::Writer writer = image::Writer::xorriso);

} // namespace brimline::testkit
