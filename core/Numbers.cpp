/*
 * Range-checked 32-bit helpers: rounding a double with halves to even, checking, adding and
 * subtracting through 64 bits, and grouping digits in threes; NaN and out-of-range results throw
 * Failure.
 */
#include "core/Numbers.h"

#include "core/Failure.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace brimline {

namespace {

constexpr double int32Lowest = std::numeric_limits<std::int32_t>::min();
constexpr double int32Highest = std::numeric_limits<std::int32_t>::max();

} // namespace

std::int32_t checkedInt32(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw Failure("value outside the 32-bit range");
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t roundToInt32(double value) {
    if (std::isnan(value)) {
        throw Failure("not a number");
    }
    double rounded = std::floor(value);
    // value - floor(value) is exact for every double, so the half is recognised exactly.
    const double fraction = value - rounded;
    // Halves go to the even neighbour: 2.5 floors to 2 and stays, 3.5 becomes 4, and -2.5 floors
    // to -3, whose fmod is -1, so it becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) {
        rounded += 1.0;
    }
    // The range is checked after rounding, so 2147483647.4 passes while 2147483647.5 becomes
    // 2147483648 and throws; infinities throw here too.
    if (rounded < int32Lowest || rounded > int32Highest) {
        throw Failure("value outside the 32-bit range");
    }
    return static_cast<std::int32_t>(rounded);
}

std::int32_t addInt32(std::int32_t a, std::int32_t b) {
    // The sum of two 32-bit values always fits in 64 bits, so only the final range check can fail.
    return checkedInt32(std::int64_t{a} + std::int64_t{b});
}

std::int32_t subtractInt32(std::int32_t a, std::int32_t b) {
    return checkedInt32(std::int64_t{a} - std::int64_t{b});
}

std::string GroupedNumber(std::int64_t value) {
    if (value == 0) {
        return {};
    }
    // The magnitude as unsigned, so that the lowest 64-bit value needs no special case.
    std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    std::string reversed;
    // Digits are pushed lowest first with a comma before every third: 1234567 builds "765,432,1",
    // reversed to "1,234,567".
    for (int digits = 0; magnitude != 0; ++digits, magnitude /= 10) {
        if (digits != 0 && digits % 3 == 0) {
            reversed.push_back(',');
        }
        reversed.push_back(static_cast<char>('0' + magnitude % 10));
    }
    if (value < 0) {
        reversed.push_back('-');
    }
    return {reversed.rbegin(), reversed.rend()};
}

} // namespace brimline
