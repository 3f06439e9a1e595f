/*
 * Table-driven tests pin how a size target is turned from typed text or a preset choice into a new
 * limit, and how a total is reported against that limit. applyCustomSize stands for the OK button,
 * commitCustomSize for leaving the box, chooseTarget for the choices, and verdictLine for the line
 * telling room, excess or total. Every number is in the current unit, set by unitDivisor: 1 for
 * bytes, 1024 for kilobytes. Rejected text puts the ceiling of 2,100,000,000 bytes, shown in that
 * unit, back into the box.
 */
#include "core/CapacityTarget.h"

#include "core/Texts.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <string>

namespace brimline {
namespace {

using testkit::PrintTo;

// The outcome of a value that passes as it is: only the new limit.
CustomSizeOutcome limitOnly(std::int32_t limit) {
    // Fields left out keep their default member values, so the equality in the tests also requires
    // no message and no replacement text.
    return {.newLimit = limit};
}

// The outcome of a choice that passes: the new limit, and the other choices cleared.
CustomSizeOutcome chosenLimit(std::int32_t limit) {
    // Only chooseTarget's expected outcomes set clearOtherChoices; those of the OK button and of
    // leaving the box leave it at its default.
    return {.newLimit = limit, .clearOtherChoices = true};
}

// The ceiling is 2,100,000,000 divided by the divisor, written without separators and with its
// fraction kept: 2,100,000,000 / 1024 = 2,050,781.25.
TEST(CeilingText, IsPlainDecimalInTheCurrentUnit) {
    EXPECT_EQ(ceilingText(1), "2100000000");
    EXPECT_EQ(ceilingText(1024), "2050781.25");
}

// Both messages put a CR LF pair between their two sentences and spell the ceiling in bytes, and
// the kilobyte cases use them unchanged.
TEST(CeilingMessages, NameTheByteCeilingWithACrLfBreak) {
    EXPECT_EQ(texts::ceilingSetMessage, "サイズ指定数字が大きすぎます。\r\n2100000000に設定します");
    EXPECT_EQ(texts::ceilingAskMessage,
              "サイズ指定数字が大きすぎます。\r\n2100000000以下にしてください");
}

// 650,000,000 / 1024 = 634,765.625, which rounds to 634,766.
TEST(StartupLimit, Is650MegabytesInTheCurrentUnit) {
    EXPECT_EQ(startupLimit(1), 650'000'000);
    EXPECT_EQ(startupLimit(1024), 634'766);
}

// One text is run through both paths; in these cases the two outcomes differ only when the divisor
// is 1024.
struct CustomCase {
    const char* name;
    const char* text;
    std::int32_t unitDivisor;
    CustomSizeOutcome apply;  // the OK button
    CustomSizeOutcome commit; // leaving the box
};

// The ceiling as the box shows it: the bytes as they are, and in kilobytes 2,100,000,000 / 1024.
const std::string ceilingBytes = "2100000000";
const std::string ceilingKilobytes = "2050781.25";

// The outcomes a rejected text has in bytes: the ceiling back into the box, with the message
// that it was set or that a smaller number is asked for.
const CustomSizeOutcome ceilingBackInBytes{.replacementText = ceilingBytes};
// Set: the text is a number above the ceiling that still fits a signed 32-bit value, such as
// 2,100,000,001, so the ceiling becomes the limit. Text that is not a number gets
// ceilingBackInBytes instead, with no message and newLimit left at its default.
const CustomSizeOutcome ceilingSetInBytes{.message = texts::ceilingSetMessage,
                                          .replacementText = ceilingBytes,
                                          .newLimit = 2'100'000'000};
// Asked: the number falls outside -2,147,483,648 to 2,147,483,647, as 3,000,000,000 and
// -3,000,000,000 do, yet the ceiling still becomes the new limit. chooseTarget gives this outcome
// for custom text that is empty or not a number too.
const CustomSizeOutcome ceilingAskedInBytes{.message = texts::ceilingAskMessage,
                                            .replacementText = ceilingBytes,
                                            .newLimit = 2'100'000'000};

class CustomSize : public ::testing::TestWithParam<CustomCase> {};

TEST_P(CustomSize, OkButtonAndLeavingTheBoxDecide) {
    const CustomCase& c = GetParam();
    EXPECT_EQ(applyCustomSize(c.text, c.unitDivisor), c.apply);
    EXPECT_EQ(commitCustomSize(c.text, c.unitDivisor), c.commit);
}

// Halves go to the even neighbour here: 12.5 gives 12 and 13.5 gives 14. Zero and negatives pass
// unchanged. With divisor 1024, leaving the box divides: 1,000,000,000 / 1024 = 976,562.5, which
// gives 976,562. For text above the ceiling the OK button stores 2,050,781.25 rounded to
// 2,050,781, while leaving the box divides that once more: 2,050,781.25 / 1024 ≈ 2,002.7, giving
// 2,003.
INSTANTIATE_TEST_SUITE_P(
    Texts, CustomSize,
    ::testing::Values(
        CustomCase{.name = "notNumeric",
                   .text = "abc",
                   .unitDivisor = 1,
                   .apply = ceilingBackInBytes,
                   .commit = ceilingBackInBytes},
        CustomCase{.name = "empty",
                   .text = "",
                   .unitDivisor = 1,
                   .apply = ceilingBackInBytes,
                   .commit = ceilingBackInBytes},
        CustomCase{.name = "atCeiling",
                   .text = "2100000000",
                   .unitDivisor = 1,
                   .apply = limitOnly(2'100'000'000),
                   .commit = limitOnly(2'100'000'000)},
        CustomCase{.name = "aboveCeiling",
                   .text = "2100000001",
                   .unitDivisor = 1,
                   .apply = ceilingSetInBytes,
                   .commit = ceilingSetInBytes},
        CustomCase{.name = "outsideRange",
                   .text = "3000000000",
                   .unitDivisor = 1,
                   .apply = ceilingAskedInBytes,
                   .commit = ceilingAskedInBytes},
        CustomCase{.name = "outsideRangeNegative",
                   .text = "-3000000000",
                   .unitDivisor = 1,
                   .apply = ceilingAskedInBytes,
                   .commit = ceilingAskedInBytes},
        CustomCase{.name = "halfDown",
                   .text = "12.5",
                   .unitDivisor = 1,
                   .apply = limitOnly(12),
                   .commit = limitOnly(12)},
        CustomCase{.name = "halfUp",
                   .text = "13.5",
                   .unitDivisor = 1,
                   .apply = limitOnly(14),
                   .commit = limitOnly(14)},
        CustomCase{.name = "zero",
                   .text = "0",
                   .unitDivisor = 1,
                   .apply = limitOnly(0),
                   .commit = limitOnly(0)},
        CustomCase{.name = "negative",
                   .text = "-5",
                   .unitDivisor = 1,
                   .apply = limitOnly(-5),
                   .commit = limitOnly(-5)},
        CustomCase{.name = "gigabyte",
                   .text = "1000000000",
                   .unitDivisor = 1,
                   .apply = limitOnly(1'000'000'000),
                   .commit = limitOnly(1'000'000'000)},
        // In kilobyte mode the OK button stores the value undivided, leaving the box divides.
        CustomCase{.name = "gigabyteInKilobytes",
                   .text = "1000000000",
                   .unitDivisor = 1024,
                   .apply = limitOnly(1'000'000'000),
                   .commit = limitOnly(976'562)},
        CustomCase{.name = "aboveCeilingInKilobytes",
                   .text = "2100000001",
                   .unitDivisor = 1024,
                   .apply = {.message = texts::ceilingSetMessage,
                             .replacementText = ceilingKilobytes,
                             .newLimit = 2'050'781},
                   .commit = {.message = texts::ceilingSetMessage,
                              .replacementText = ceilingKilobytes,
                              .newLimit = 2'003}},
        CustomCase{.name = "outsideRangeInKilobytes",
                   .text = "3000000000",
                   .unitDivisor = 1024,
                   .apply = {.message = texts::ceilingAskMessage,
                             .replacementText = ceilingKilobytes,
                             .newLimit = 2'050'781},
                   .commit = {.message = texts::ceilingAskMessage,
                              .replacementText = ceilingKilobytes,
                              .newLimit = 2'003}}),
    testkit::CaseName{});

// text matters only for TargetChoice::Custom; the other choices give the same limit for "abc" and
// for empty text.
struct ChoiceCase {
    const char* name;
    TargetChoice choice;
    const char* text;
    std::int32_t unitDivisor;
    CustomSizeOutcome outcome;
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, SetsTheLimitOfTheChoice) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(chooseTarget(c.choice, c.text, c.unitDivisor), c.outcome);
}

// The presets are fixed byte counts brought into the unit: 650,000,000 / 1024 gives 634,766 and
// 700,000,000 / 1024 = 683,593.75 gives 683,594, while NoLimit is 0 in any unit. Custom divides as
// leaving the box does and has no ceiling, so 2,147,483,647 passes. Custom text that is empty, not
// a number or outside 32 bits gets the ask message and the ceiling without clearing the other
// choices; in kilobytes its limit is 2,003, as when leaving the box.
INSTANTIATE_TEST_SUITE_P(
    Choices, Choice,
    ::testing::Values(
        ChoiceCase{.name = "cd650",
                   .choice = TargetChoice::Cd650,
                   .text = "abc",
                   .unitDivisor = 1,
                   .outcome = chosenLimit(650'000'000)},
        ChoiceCase{.name = "cd700",
                   .choice = TargetChoice::Cd700,
                   .text = "abc",
                   .unitDivisor = 1,
                   .outcome = chosenLimit(700'000'000)},
        ChoiceCase{.name = "noLimit",
                   .choice = TargetChoice::NoLimit,
                   .text = "abc",
                   .unitDivisor = 1,
                   .outcome = chosenLimit(0)},
        ChoiceCase{.name = "cd650InKilobytes",
                   .choice = TargetChoice::Cd650,
                   .text = "",
                   .unitDivisor = 1024,
                   .outcome = chosenLimit(634'766)},
        ChoiceCase{.name = "cd700InKilobytes",
                   .choice = TargetChoice::Cd700,
                   .text = "",
                   .unitDivisor = 1024,
                   .outcome = chosenLimit(683'594)},
        ChoiceCase{.name = "noLimitInKilobytes",
                   .choice = TargetChoice::NoLimit,
                   .text = "",
                   .unitDivisor = 1024,
                   .outcome = chosenLimit(0)},
        ChoiceCase{.name = "custom",
                   .choice = TargetChoice::Custom,
                   .text = "1000000000",
                   .unitDivisor = 1,
                   .outcome = chosenLimit(1'000'000'000)},
        // The custom choice has no ceiling: any number in the 32-bit range passes as it is.
        ChoiceCase{.name = "customAboveCeiling",
                   .choice = TargetChoice::Custom,
                   .text = "2147483647",
                   .unitDivisor = 1,
                   .outcome = chosenLimit(2'147'483'647)},
        ChoiceCase{.name = "customNegative",
                   .choice = TargetChoice::Custom,
                   .text = "-5",
                   .unitDivisor = 1,
                   .outcome = chosenLimit(-5)},
        ChoiceCase{.name = "customInKilobytes",
                   .choice = TargetChoice::Custom,
                   .text = "1000000000",
                   .unitDivisor = 1024,
                   .outcome = chosenLimit(976'562)},
        ChoiceCase{.name = "customNotNumeric",
                   .choice = TargetChoice::Custom,
                   .text = "abc",
                   .unitDivisor = 1,
                   .outcome = ceilingAskedInBytes},
        ChoiceCase{.name = "customEmpty",
                   .choice = TargetChoice::Custom,
                   .text = "",
                   .unitDivisor = 1,
                   .outcome = ceilingAskedInBytes},
        ChoiceCase{.name = "customOutsideRange",
                   .choice = TargetChoice::Custom,
                   .text = "3000000000",
                   .unitDivisor = 1,
                   .outcome = ceilingAskedInBytes},
        ChoiceCase{.name = "customFailureInKilobytes",
                   .choice = TargetChoice::Custom,
                   .text = "abc",
                   .unitDivisor = 1024,
                   .outcome = {.message = texts::ceilingAskMessage,
                               .replacementText = ceilingKilobytes,
                               .newLimit = 2'003}}),
    testkit::CaseName{});

// total and limit are already in the current unit; a limit of 0 asks for the total alone.
struct VerdictCase {
    const char* name;
    std::int32_t total;
    std::int32_t limit;
    std::int32_t unitDivisor;
    const char* line;
};

class Verdict : public ::testing::TestWithParam<VerdictCase> {};

// Above the limit the line tells the excess, total minus limit; otherwise the room, limit minus
// total.
TEST_P(Verdict, TellsRoomExcessOrTotal) {
    const VerdictCase& c = GetParam();
    EXPECT_EQ(verdictLine(c.total, c.limit, c.unitDivisor), c.line);
}

// A zero amount prints no digits, so a limit met exactly or a zero total leaves a bare unit word.
// The difference is wider than 32 bits: 200,000,000 - (-2,000,000,000) = 2,200,000,000 and
// 2,147,483,647 - (-2,147,483,648) = 4,294,967,295. In kilobytes 700,000 - 634,766 = 65,234, and
// only the total-only line says Kバイト.
INSTANTIATE_TEST_SUITE_P(
    Lines, Verdict,
    ::testing::Values(VerdictCase{.name = "startup",
                                  .total = 0,
                                  .limit = 650'000'000,
                                  .unitDivisor = 1,
                                  .line = "650,000,000バイト、余裕があります"},
                      VerdictCase{.name = "excess",
                                  .total = 700'000'000,
                                  .limit = 650'000'000,
                                  .unitDivisor = 1,
                                  .line = "50,000,000バイト、超過しました"},
                      VerdictCase{.name = "room",
                                  .total = 600'000'000,
                                  .limit = 650'000'000,
                                  .unitDivisor = 1,
                                  .line = "50,000,000バイト、余裕があります"},
                      VerdictCase{.name = "exactlyFull",
                                  .total = 650'000'000,
                                  .limit = 650'000'000,
                                  .unitDivisor = 1,
                                  .line = "バイト、余裕があります"},
                      VerdictCase{.name = "totalOnly",
                                  .total = 0,
                                  .limit = 0,
                                  .unitDivisor = 1,
                                  .line = "合計は バイトです"},
                      VerdictCase{.name = "totalInKilobytes",
                                  .total = 1'234'567,
                                  .limit = 0,
                                  .unitDivisor = 1024,
                                  .line = "合計は 1,234,567Kバイトです"},
                      // With a limit, the unit word stays bytes whatever the divisor.
                      VerdictCase{.name = "limitInKilobytes",
                                  .total = 700'000,
                                  .limit = 634'766,
                                  .unitDivisor = 1024,
                                  .line = "65,234バイト、超過しました"},
                      VerdictCase{.name = "negativeLimit",
                                  .total = 10,
                                  .limit = -5,
                                  .unitDivisor = 1,
                                  .line = "15バイト、超過しました"},
                      VerdictCase{.name = "negativeLimitBeyond32Bits",
                                  .total = 200'000'000,
                                  .limit = -2'000'000'000,
                                  .unitDivisor = 1,
                                  .line = "2,200,000,000バイト、超過しました"},
                      VerdictCase{.name = "widestExcess",
                                  .total = 2'147'483'647,
                                  .limit = -2'147'483'647 - 1,
                                  .unitDivisor = 1,
                                  .line = "4,294,967,295バイト、超過しました"}),
    testkit::CaseName{});

} // namespace
} // namespace brimline
