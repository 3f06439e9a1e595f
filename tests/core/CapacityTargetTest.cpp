#include "core/CapacityTarget.h"

#include "core/Texts.h"
#include "tests/support/NamedCases.h"

#include <gtest/gtest.h>
#include <string>

namespace brimline {
namespace {

using testing::PrintTo;

const CustomSizeOutcome limitOnly(std::int32_t limit, bool clear = false) {
    return {std::nullopt, std::nullopt, limit, clear};
}

TEST(CeilingText, IsPlainDecimalInTheCurrentUnit) {
    EXPECT_EQ(ceilingText(1), "2100000000");
    EXPECT_EQ(ceilingText(1024), "2050781.25");
}

TEST(CeilingMessages, NameTheByteCeilingWithACrLfBreak) {
    EXPECT_EQ(texts::ceilingSetMessage, "サイズ指定数字が大きすぎます。\r\n2100000000に設定します");
    EXPECT_EQ(texts::ceilingAskMessage,
              "サイズ指定数字が大きすぎます。\r\n2100000000以下にしてください");
}

TEST(StartupLimit, Is650MegabytesInTheCurrentUnit) {
    EXPECT_EQ(startupLimit(1), 650'000'000);
    EXPECT_EQ(startupLimit(1024), 634'766);
}

struct CustomCase {
    const char* name;
    const char* text;
    std::int32_t unitDivisor;
    CustomSizeOutcome apply;  // the OK button
    CustomSizeOutcome commit; // leaving the box
};

const std::string ceilingBytes = "2100000000";
const std::string ceilingKilobytes = "2050781.25";

class CustomSize : public ::testing::TestWithParam<CustomCase> {};

TEST_P(CustomSize, OkButtonAndLeavingTheBoxDecide) {
    const CustomCase& c = GetParam();
    EXPECT_EQ(applyCustomSize(c.text, c.unitDivisor), c.apply);
    EXPECT_EQ(commitCustomSize(c.text, c.unitDivisor), c.commit);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CustomSize,
    ::testing::Values(
        CustomCase{"notNumeric",
                   "abc",
                   1,
                   {std::nullopt, ceilingBytes, std::nullopt, false},
                   {std::nullopt, ceilingBytes, std::nullopt, false}},
        CustomCase{"empty",
                   "",
                   1,
                   {std::nullopt, ceilingBytes, std::nullopt, false},
                   {std::nullopt, ceilingBytes, std::nullopt, false}},
        CustomCase{"atCeiling", "2100000000", 1, limitOnly(2'100'000'000),
                   limitOnly(2'100'000'000)},
        CustomCase{"aboveCeiling",
                   "2100000001",
                   1,
                   {texts::ceilingSetMessage, ceilingBytes, 2'100'000'000, false},
                   {texts::ceilingSetMessage, ceilingBytes, 2'100'000'000, false}},
        CustomCase{"outsideRange",
                   "3000000000",
                   1,
                   {texts::ceilingAskMessage, ceilingBytes, 2'100'000'000, false},
                   {texts::ceilingAskMessage, ceilingBytes, 2'100'000'000, false}},
        CustomCase{"outsideRangeNegative",
                   "-3000000000",
                   1,
                   {texts::ceilingAskMessage, ceilingBytes, 2'100'000'000, false},
                   {texts::ceilingAskMessage, ceilingBytes, 2'100'000'000, false}},
        CustomCase{"halfDown", "12.5", 1, limitOnly(12), limitOnly(12)},
        CustomCase{"halfUp", "13.5", 1, limitOnly(14), limitOnly(14)},
        CustomCase{"zero", "0", 1, limitOnly(0), limitOnly(0)},
        CustomCase{"negative", "-5", 1, limitOnly(-5), limitOnly(-5)},
        CustomCase{"gigabyte", "1000000000", 1, limitOnly(1'000'000'000), limitOnly(1'000'000'000)},
        // In kilobyte mode the OK button stores the value undivided, leaving the box divides.
        CustomCase{"gigabyteInKilobytes", "1000000000", 1024, limitOnly(1'000'000'000),
                   limitOnly(976'562)},
        CustomCase{"aboveCeilingInKilobytes",
                   "2100000001",
                   1024,
                   {texts::ceilingSetMessage, ceilingKilobytes, 2'050'781, false},
                   {texts::ceilingSetMessage, ceilingKilobytes, 2'003, false}},
        CustomCase{"outsideRangeInKilobytes",
                   "3000000000",
                   1024,
                   {texts::ceilingAskMessage, ceilingKilobytes, 2'050'781, false},
                   {texts::ceilingAskMessage, ceilingKilobytes, 2'003, false}}),
    testing::CaseName{});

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

INSTANTIATE_TEST_SUITE_P(
    Choices, Choice,
    ::testing::Values(
        ChoiceCase{"cd650", TargetChoice::Cd650, "abc", 1, limitOnly(650'000'000, true)},
        ChoiceCase{"cd700", TargetChoice::Cd700, "abc", 1, limitOnly(700'000'000, true)},
        ChoiceCase{"noLimit", TargetChoice::NoLimit, "abc", 1, limitOnly(0, true)},
        ChoiceCase{"cd650InKilobytes", TargetChoice::Cd650, "", 1024, limitOnly(634'766, true)},
        ChoiceCase{"cd700InKilobytes", TargetChoice::Cd700, "", 1024, limitOnly(683'594, true)},
        ChoiceCase{"noLimitInKilobytes", TargetChoice::NoLimit, "", 1024, limitOnly(0, true)},
        ChoiceCase{"custom", TargetChoice::Custom, "1000000000", 1, limitOnly(1'000'000'000, true)},
        // The custom choice has no ceiling: any number in the 32-bit range passes as it is.
        ChoiceCase{"customAboveCeiling", TargetChoice::Custom, "2147483647", 1,
                   limitOnly(2'147'483'647, true)},
        ChoiceCase{"customNegative", TargetChoice::Custom, "-5", 1, limitOnly(-5, true)},
        ChoiceCase{"customInKilobytes", TargetChoice::Custom, "1000000000", 1024,
                   limitOnly(976'562, true)},
        ChoiceCase{"customNotNumeric",
                   TargetChoice::Custom,
                   "abc",
                   1,
                   {texts::ceilingAskMessage, ceilingBytes, 2'100'000'000, false}},
        ChoiceCase{"customEmpty",
                   TargetChoice::Custom,
                   "",
                   1,
                   {texts::ceilingAskMessage, ceilingBytes, 2'100'000'000, false}},
        ChoiceCase{"customOutsideRange",
                   TargetChoice::Custom,
                   "3000000000",
                   1,
                   {texts::ceilingAskMessage, ceilingBytes, 2'100'000'000, false}},
        ChoiceCase{"customFailureInKilobytes",
                   TargetChoice::Custom,
                   "abc",
                   1024,
                   {texts::ceilingAskMessage, ceilingKilobytes, 2'003, false}}),
    testing::CaseName{});

struct VerdictCase {
    const char* name;
    std::int32_t total;
    std::int32_t limit;
    std::int32_t unitDivisor;
    const char* line;
};

class Verdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdict, TellsRoomExcessOrTotal) {
    const VerdictCase& c = GetParam();
    EXPECT_EQ(verdictLine(c.total, c.limit, c.unitDivisor), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Verdict,
    ::testing::Values(
        VerdictCase{"startup", 0, 650'000'000, 1, "650,000,000バイト、余裕があります"},
        VerdictCase{"excess", 700'000'000, 650'000'000, 1, "50,000,000バイト、超過しました"},
        VerdictCase{"room", 600'000'000, 650'000'000, 1, "50,000,000バイト、余裕があります"},
        VerdictCase{"exactlyFull", 650'000'000, 650'000'000, 1, "バイト、余裕があります"},
        VerdictCase{"totalOnly", 0, 0, 1, "合計は バイトです"},
        VerdictCase{"totalInKilobytes", 1'234'567, 0, 1024, "合計は 1,234,567Kバイトです"},
        // With a limit, the unit word stays bytes whatever the divisor.
        VerdictCase{"limitInKilobytes", 700'000, 634'766, 1024, "65,234バイト、超過しました"},
        VerdictCase{"negativeLimit", 10, -5, 1, "15バイト、超過しました"},
        VerdictCase{"negativeLimitBeyond32Bits", 200'000'000, -2'000'000'000, 1,
                    "2,200,000,000バイト、超過しました"},
        VerdictCase{"widestExcess", 2'147'483'647, -2'147'483'647 - 1, 1,
                    "4,294,967,295バイト、超過しました"}),
    testing::CaseName{});

} // namespace
} // namespace brimline
