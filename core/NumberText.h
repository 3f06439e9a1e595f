#pragma once

#include <cstdint>
#include <string_view>

namespace brimline {

// The custom-size parser. Both functions accept exactly the same texts.
[[nodiscard]] bool isNumericText(std::string_view text);

// Reads a text that isNumericText accepts and rounds it to the nearest integer, halves to
// even; throws Failure for any other text or a value outside the 32-bit range.
[[nodiscard]] std::int32_t textToInt32(std::string_view text);

} // namespace brimline
