/*
 * Checks that isNumericText and textToInt32 agree on typed size text. Accepted text may have
 * blanks around it and a sign directly before the number. It uses digits with at most one point,
 * in ASCII or full-width forms, and is rounded half to even. Exponents, separators, hexadecimal,
 * currency and inner blanks make text non-numeric.
 */
#include "core/NumberText.h"

#include "core/Failure.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace brimline {
namespace {

using testkit::PrintTo;

struct TextCase {
    const char* name;
    const char* text;
    std::optional<std::int32_t> value; // absent: not numeric
    // Set with an absent value: the text passes isNumericText but its rounded value lies outside
    // 32 bits.
    bool outOfRange = false;           // numeric, but textToInt32 fails
};

class CustomSizeText : public ::testing::TestWithParam<TextCase> {};

// isNumericText and textToInt32 must agree on every text: whatever is numeric converts or
// fails only for its range, and whatever is not numeric fails.
TEST_P(CustomSizeText, ParsesAndRoundsExactly) {
    const TextCase& c = GetParam();
    // Numeric means either a value or a failure of range alone.
    EXPECT_EQ(isNumericText(c.text), c.value.has_value() || c.outOfRange);
    if (c.value) {
        EXPECT_EQ(textToInt32(c.text), *c.value);
    } else {
        // Non-numeric and out-of-range texts both throw Failure.
        EXPECT_THROW((void)textToInt32(c.text), Failure);
    }
}

// Halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14, −2.5 gives −2, −0.5 gives 0. So
// 2147483647.5 would round to 2,147,483,648 and fails, while 2147483647.4999 stays in range.
INSTANTIATE_TEST_SUITE_P(
    Texts, CustomSizeText,
    ::testing::Values(
        TextCase{"plain", "1000000000", 1000000000}, TextCase{"zero", "0", 0},
        TextCase{"leadingZeros", "000000000012", 12}, TextCase{"blanks", "  42\t ", 42},
        TextCase{"plusSign", "+5", 5}, TextCase{"minusSign", "-5", -5},
        TextCase{"halfDown", "12.5", 12}, TextCase{"halfUp", "13.5", 14},
        TextCase{"aboveHalf", "12.5000001", 13}, TextCase{"belowHalf", "12.4999", 12},
        TextCase{"negativeHalf", "-2.5", -2}, TextCase{"minusZeroPointFive", "-0.5", 0},
        TextCase{"pointOnly", ".5", 0}, TextCase{"trailingPoint", "7.", 7},
        TextCase{"ceilingText", "2100000000", 2100000000},
        TextCase{"kilobyteCeilingText", "2050781.25", 2050781},
        TextCase{"highest", "2147483647", 2147483647},
        TextCase{"highestPlusFraction", "2147483647.4999", 2147483647},
        TextCase{"lowest", "-2147483648", -2147483647 - 1},
        TextCase{"fullWidthDigits", "１０００", 1000},
        TextCase{"fullWidthSignAndSpace", "\xE3\x80\x80－１２．５", -12},
        TextCase{"tooLarge", "3000000000", std::nullopt, true},
        TextCase{"tooSmall", "-3000000000", std::nullopt, true},
        TextCase{"halfAboveHighest", "2147483647.5", std::nullopt, true},
        TextCase{"manyDigits", "99999999999999999999999", std::nullopt, true},
        TextCase{"empty", "", std::nullopt}, TextCase{"blanksOnly", "   ", std::nullopt},
        TextCase{"letters", "abc", std::nullopt}, TextCase{"signOnly", "-", std::nullopt},
        TextCase{"pointAlone", ".", std::nullopt}, TextCase{"blankAfterSign", "- 5", std::nullopt},
        TextCase{"twoPoints", "1.2.3", std::nullopt}, TextCase{"exponent", "1e9", std::nullopt},
        TextCase{"thousandsSeparator", "1,000", std::nullopt},
        TextCase{"hexadecimal", "0x10", std::nullopt}, TextCase{"currency", "$5", std::nullopt},
        TextCase{"otherNonAscii", "５円", std::nullopt},
        TextCase{"innerBlank", "1 000", std::nullopt}),
    testkit::CaseName{});

} // namespace
} // namespace brimline
