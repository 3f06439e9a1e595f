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

// The tool tip of the verdict line and the bar: the common CD-Rs and what they hold; one line for
// each writer with the size of its disc image, in the window's unit (bytes, or kilobytes when
// unitDivisor is 1024) and in sectors, and whether it fits each disc; how the disc is assumed to
// be written; then one line for each kind of change the writers that are libisofs underneath
// make without asking, with how often and where first. Where a writer writes no image (a file
// too large for it, or a name it stops at) the reason takes its size's place.
[[nodiscard]] std::string discImageTip(const image::DiscImages& images, std::int32_t unitDivisor);

// A path on the disc as a line of the tip shows it: whole when it has at most `most`
// characters, else shortened in the middle, keeping its first folder and the start and the
// extension of its last name. Bytes that are not UTF-8 read as U+FFFD.
[[nodiscard]] std::string shortenedPath(std::string_view path, std::size_t most);

} // namespace brimline
