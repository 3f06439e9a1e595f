#pragma once

#include <cstdint>
#include <string>

namespace brimline {

// Nearest integer, halves to the even neighbour; throws Failure outside the 32-bit range.
[[nodiscard]] std::int32_t roundToInt32(double value);

// The value itself; throws Failure outside the 32-bit range.
[[nodiscard]] std::int32_t checkedInt32(std::int64_t value);

// 32-bit signed arithmetic that throws Failure instead of leaving the range.
[[nodiscard]] std::int32_t addInt32(std::int32_t a, std::int32_t b);
[[nodiscard]] std::int32_t subtractInt32(std::int32_t a, std::int32_t b);

// The "#,###" rendering used by every read-out: "" for 0, "1,234,567", "-1,234".
[[nodiscard]] std::string GroupedNumber(std::int64_t value);

} // namespace brimline
