#include "core/image/LongNames.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>

namespace brimline {
namespace {

// The names Brasero gives long names, answered "Rename": the sizes of an image hold only their
// lengths, which are 64 bytes whatever the rule, so the rule itself is checked here.
struct RenameRow {
    const char* name;
    std::string given;
    std::size_t number;
    std::string renamed;
};

std::string repeated(char c, std::size_t count) {
    return std::string(count, c);
}

class LongNamesTest : public ::testing::TestWithParam<RenameRow> {};

TEST_P(LongNamesTest, RenamesAsBraseroDoes) {
    const RenameRow& row = GetParam();
    EXPECT_EQ(image::renamedName(row.given, row.number), row.renamed);
}

const RenameRow renameRows[] = {
    {"SixtyFourBytesStay", repeated('a', 64), 1, repeated('a', 64)},
    {"CutToSixtyFour", repeated('a', 64) + "bc", 1, repeated('a', 64)},
    {"NoExtensionNumbered", repeated('a', 70), 2, repeated('a', 63) + "2"},
    {"TwoDigitsTakeTwoBytes", repeated('a', 70), 10, repeated('a', 62) + "10"},
    {"OneByteExtensionKept", repeated('a', 70) + ".x", 1, repeated('a', 62) + ".x"},
    {"ThreeByteExtensionKept", repeated('a', 70) + ".jpg", 1, repeated('a', 60) + ".jpg"},
    {"FourByteExtensionLost", repeated('a', 70) + ".jpeg", 1, repeated('a', 64)},
    {"DotAtTheEndIsNoExtension", repeated('a', 70) + ".", 1, repeated('a', 64)},
    {"LastDotCounts", repeated('a', 70) + ".tar.gz", 1, repeated('a', 61) + ".gz"},
    {"ExtensionAfterTheNumber", repeated('a', 70) + ".txt", 3, repeated('a', 59) + "3.txt"},
    {"LostExtensionNumbered", repeated('a', 70) + ".jpeg", 2, repeated('a', 63) + "2"},
    // 22 characters of three bytes: the cut leaves the first byte of the 22nd.
    {"CutInsideACharacter",
     [] {
         std::string name;
         for (int i = 0; i < 22; ++i) {
             name += "あ";
         }
         return name;
     }(),
     1,
     [] {
         std::string name;
         for (int i = 0; i < 21; ++i) {
             name += "あ";
         }
         return name + "\xe3";
     }()},
};

INSTANTIATE_TEST_SUITE_P(Names, LongNamesTest, ::testing::ValuesIn(renameRows),
                         [](const ::testing::TestParamInfo<RenameRow>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
} // namespace brimline
