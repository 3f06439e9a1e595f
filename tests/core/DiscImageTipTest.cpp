#include "core/DiscImageTip.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <string>

namespace brimline {
namespace {

using testkit::CaseName;
using testkit::PrintTo;

const std::string assumption =
    "監視中のフォルダをディスクの最上位に置き、ISO 9660 + Joliet + Rock Ridge で書いた場合";

struct TipCase {
    const char* name;
    std::uint64_t sectors;
    std::int32_t unitDivisor;
    const char* tip;
};

// 64,800 small files of 647,101,576 bytes in all: the byte total fits a 650 MB disc, the image
// fits no 74-minute disc.
const TipCase tipCases[] = {
    {.name = "SmallFilesOverflowTheShorterDisc",
     .sectors = 355'611,
     .unitDivisor = 1,
     .tip = "ディスクイメージの見積り: 728,291,328バイト（355,611セクタ）\n"
            "74分CD-R（333,000セクタ）: 入りません\n"
            "80分CD-R（360,000セクタ）: 入ります\n"},
    {.name = "KilobytesInKilobyteMode",
     .sectors = 355'611,
     .unitDivisor = 1024,
     .tip = "ディスクイメージの見積り: 711,222Kバイト（355,611セクタ）\n"
            "74分CD-R（333,000セクタ）: 入りません\n"
            "80分CD-R（360,000セクタ）: 入ります\n"},
    {.name = "ExactlyFullShorterDisc",
     .sectors = 333'000,
     .unitDivisor = 1,
     .tip = "ディスクイメージの見積り: 681,984,000バイト（333,000セクタ）\n"
            "74分CD-R（333,000セクタ）: 入ります\n"
            "80分CD-R（360,000セクタ）: 入ります\n"},
    {.name = "OneSectorOverTheLongerDisc",
     .sectors = 360'001,
     .unitDivisor = 1,
     .tip = "ディスクイメージの見積り: 737,282,048バイト（360,001セクタ）\n"
            "74分CD-R（333,000セクタ）: 入りません\n"
            "80分CD-R（360,000セクタ）: 入りません\n"},
    {.name = "EmptyDisc",
     .sectors = 183,
     .unitDivisor = 1,
     .tip = "ディスクイメージの見積り: 374,784バイト（183セクタ）\n"
            "74分CD-R（333,000セクタ）: 入ります\n"
            "80分CD-R（360,000セクタ）: 入ります\n"},
};

class DiscImageTipTest : public ::testing::TestWithParam<TipCase> {};

TEST_P(DiscImageTipTest, ReadsAsTheWindowShowsIt) {
    const TipCase& row = GetParam();
    EXPECT_EQ(discImageTip(row.sectors, row.unitDivisor), row.tip + assumption);
}

INSTANTIATE_TEST_SUITE_P(Tips, DiscImageTipTest, ::testing::ValuesIn(tipCases), CaseName());

// The writer refuses a file of 4 GiB or more and writes no image: no size to tell, and no disc
// holds such a file.
TEST(DiscImageTipTest, AFileTooLargeForTheImageReadsInPlaceOfTheSize) {
    EXPECT_EQ(tooLargeFileTip(),
              "ディスクイメージの見積り: 4GB以上のファイルがあるため、この形式では書けません\n"
              "74分CD-R（333,000セクタ）: 入りません\n"
              "80分CD-R（360,000セクタ）: 入りません\n" +
                  assumption);
}

} // namespace
} // namespace brimline
