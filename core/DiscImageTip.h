#pragma once

#include "core/image/DiscImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brimline {

// Sectors of 2048 bytes that a 74-minute and an 80-minute CD-R hold.
inline constexpr std::uint64_t cd74Sectors = 333'000;
inline constexpr std::uint64_t cd80Sectors = 360'000;

// The tool tip of the verdict line and the bar: the size of the disc image, in the window's unit
// (bytes, or kilobytes when unitDivisor is 1024) and in sectors, whether it fits each common
// CD-R, and how the disc is assumed to be written; then one line for each kind of change the
// writer makes without asking, with how often and where first. A file of 4 GiB or more, or a
// file where a folder of its name is, takes the size's place: the writer writes no image.
[[nodiscard]] std::string discImageTip(const image::DiscImage& image, std::int32_t unitDivisor);

// A path on the disc as a line of the tip shows it: whole when it has at most `most`
// characters, else shortened in the middle, keeping its first folder and the start and the
// extension of its last name. Bytes that are not UTF-8 read as U+FFFD.
[[nodiscard]] std::string shortenedPath(std::string_view path, std::size_t most);

} // namespace brimline
