/*
 * Checks the 32-bit number helpers. roundToInt32 rounds to nearest with halves to even and throws
 * Failure outside the range. addInt32 and subtractInt32 throw Failure when a result leaves it.
 * GroupedNumber writes a 64-bit value in comma groups of three.
 */
#include "core/Numbers.h"

#include "core/Failure.h"
#include "tests/support/CaseName.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace brimline {
namespace {

using testkit::PrintTo;

struct RoundCase {
    const char* name;
    double value;
    std::int32_t expected;
};

class RoundToInt32 : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt32, RoundsToNearestWithHalvesToEven) {
    EXPECT_EQ(roundToInt32(GetParam().value), GetParam().expected);
}

// The edges follow from halves to even: −2147483648.5 rounds to the even −2,147,483,648 and is
// kept, while 2147483647.5 rounds to 2,147,483,648 and is not. 976562.5 goes down to the even
// 976562.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundToInt32,
    ::testing::Values(RoundCase{"zero", 0.0, 0}, RoundCase{"belowHalf", 1.4999999, 1},
                      RoundCase{"aboveHalf", 1.5000001, 2}, RoundCase{"halfToEvenDown", 2.5, 2},
                      RoundCase{"halfToEvenUp", 3.5, 4}, RoundCase{"negativeHalf", -2.5, -2},
                      RoundCase{"negativeHalfUp", -3.5, -4},
                      RoundCase{"kilobyteQuotient", 976562.5, 976562},
                      RoundCase{"highest", 2147483647.0, 2147483647},
                      RoundCase{"justBelowUnshowable", 2147483647.4999998, 2147483647},
                      RoundCase{"lowest", -2147483648.0, std::numeric_limits<std::int32_t>::min()},
                      RoundCase{"lowestHalf", -2147483648.5,
                                std::numeric_limits<std::int32_t>::min()}),
    testkit::CaseName{});

TEST(RoundToInt32Failures, FailOutsideTheRange) {
    for (const double value :
         {2147483647.5, 2147483648.0, -2147483649.0, -2147483648.5000005, 1e300,
          std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW((void)roundToInt32(value), Failure) << value;
    }
}

TEST(Int32Arithmetic, AddsAndSubtractsInsideTheRange) {
    // 1,200,000,000 + 947,483,647 reaches the maximum exactly, and −2,147,483,647 − 1 reaches the
    // minimum.
    EXPECT_EQ(addInt32(1'200'000'000, 947'483'647), 2'147'483'647);
    EXPECT_EQ(subtractInt32(-2'147'483'647, 1), std::numeric_limits<std::int32_t>::min());
}

TEST(Int32Arithmetic, FailsWhenTheResultLeavesTheRange) {
    EXPECT_THROW((void)addInt32(1'200'000'000, 1'200'000'000), Failure);
    EXPECT_THROW((void)addInt32(-2'000'000'000, -2'000'000'000), Failure);
    EXPECT_THROW((void)subtractInt32(200'000'000, -2'000'000'000), Failure);
}

// Zero prints as an empty string, and the int64 minimum, which has no positive counterpart, still
// prints in full.
TEST(GroupedNumber, GroupsDigitsByThreeAndShowsZeroAsNothing) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {{0, ""},
                 {7, "7"},
                 {999, "999"},
                 {1000, "1,000"},
                 {1234567, "1,234,567"},
                 {-1234, "-1,234"},
                 {-999, "-999"},
                 {2147483647, "2,147,483,647"},
                 {2200000000, "2,200,000,000"},
                 {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GroupedNumber(c.value), c.text) << c.value;
    }
}

} // namespace
} // namespace brimline
