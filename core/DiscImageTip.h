#pragma once

#include <cstdint>
#include <string>

namespace brimline {

// Sectors of 2048 bytes that a 74-minute and an 80-minute CD-R hold.
inline constexpr std::uint64_t cd74Sectors = 333'000;
inline constexpr std::uint64_t cd80Sectors = 360'000;

// The tool tip of the verdict line and the bar: the size of the disc image, in the window's unit
// (bytes, or kilobytes when unitDivisor is 1024) and in sectors, whether it fits each common
// CD-R, and how the disc is assumed to be written.
[[nodiscard]] std::string discImageTip(std::uint64_t sectors, std::int32_t unitDivisor);

// The same tip when a measured folder holds a file of 4 GiB or more: no image can be written
// with it, and no CD-R holds it.
[[nodiscard]] std::string tooLargeFileTip();

} // namespace brimline
