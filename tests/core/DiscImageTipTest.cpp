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
    EXPECT_EQ(discImageTip(image::discImageOf(row.sectors), row.unitDivisor), row.tip + assumption);
}

INSTANTIATE_TEST_SUITE_P(Tips, DiscImageTipTest, ::testing::ValuesIn(tipCases), CaseName());

// The writer refuses a file of 4 GiB or more and writes no image: no size to tell, and no disc
// holds such a file.
TEST(DiscImageTipTest, AFileTooLargeForTheImageReadsInPlaceOfTheSize) {
    EXPECT_EQ(discImageTip(image::discImageOf(2'441'590, true), 1024),
              "ディスクイメージの見積り: 4GB以上のファイルがあるため、この形式では書けません\n"
              "74分CD-R（333,000セクタ）: 入りません\n"
              "80分CD-R（360,000セクタ）: 入りません\n" +
                  assumption);
}

// --- What the writer changes, one line for each kind that occurs ---

TEST(DiscImageTipTest, EachKindOfChangeAddsALineWithItsCountAndFirstPath) {
    image::DiscImage disc = image::discImageOf(183);
    disc.findings.add(image::FindingKind::notUtf8, 1, "/same/caf\xE9.txt");
    disc.findings.add(image::FindingKind::merged, 2, "/same");
    disc.findings.add(image::FindingKind::jolietShortened, 1200, "/写真/2026/b.jpg");
    disc.findings.add(image::FindingKind::jolietShortened, 3, "/写真/2025/a.jpg");
    disc.findings.add(image::FindingKind::jolietRenamed, 2, "/x/long");
    disc.findings.add(image::FindingKind::jolietLeftOut, 1, "/deep/file");
    EXPECT_EQ(discImageTip(disc, 1),
              "ディスクイメージの見積り: 374,784バイト（183セクタ）\n"
              "74分CD-R（333,000セクタ）: 入ります\n"
              "80分CD-R（360,000セクタ）: 入ります\n" +
                  assumption +
                  "\n同じ名前で1つのフォルダにまとめられるもの: 2件（例: /same）"
                  "\nWindowsで見える名前が短くなるもの: 1,203件（例: /写真/2025/a.jpg）"
                  "\nWindowsで見える名前が重なり、番号が付くもの: 2件（例: /x/long）"
                  "\nパスが長すぎてWindowsでは見えなくなるもの: 1件（例: /deep/file）"
                  "\nUTF-8でない名前（Windowsでは一部の文字が「_」になります）: 1件（例: "
                  "/same/caf\uFFFD.txt）");
}

TEST(DiscImageTipTest, AFileTooLargeKeepsTheLinesOfChanges) {
    image::DiscImage disc = image::discImageOf(0, true);
    disc.findings.add(image::FindingKind::jolietLeftOut, 4, "/a/b");
    EXPECT_TRUE(discImageTip(disc, 1).ends_with(
        assumption + "\nパスが長すぎてWindowsでは見えなくなるもの: 4件（例: /a/b）"));
}

// A watched folder with a file where an earlier one of its name has a folder stops the writer.
TEST(DiscImageTipTest, AFileWhereAFolderOfItsNameIsReadsInPlaceOfTheSize) {
    image::DiscImage disc = image::discImageOf(200);
    disc.writerStops = "/same/x";
    disc.findings.add(image::FindingKind::merged, 2, "/same");
    EXPECT_EQ(discImageTip(disc, 1),
              "ディスクイメージの見積り: "
              "同じ名前のフォルダとファイルが重なるため、この形式では書けません（例: /same/x）\n"
              "74分CD-R（333,000セクタ）: 入りません\n"
              "80分CD-R（360,000セクタ）: 入りません\n" +
                  assumption + "\n同じ名前で1つのフォルダにまとめられるもの: 2件（例: /same）");
}

// The first path is the first the writer meets: folder by folder, names in the order of their
// bytes, a folder's own entries before those of a sibling whose name it begins.
TEST(DiscImageTipTest, TheFirstPathIsTheFirstInTheOrderOfTheDisc) {
    image::Findings findings;
    for (const char* path : {"/b", "/a-z/x", "/a/zz", "/a/b/c", "/写真", "/B"}) {
        findings.add(image::FindingKind::jolietShortened, 1, path);
    }
    EXPECT_EQ(findings[image::FindingKind::jolietShortened].firstPath, "/B");
    findings.add(image::FindingKind::jolietShortened, 1, "/A");
    EXPECT_EQ(findings[image::FindingKind::jolietShortened].count, 7U);
    EXPECT_EQ(findings[image::FindingKind::jolietShortened].firstPath, "/A");
    EXPECT_TRUE(image::comesFirstOnDisc("/a/zz", "/a-z/x"));
    EXPECT_FALSE(image::comesFirstOnDisc("/a-z/x", "/a/zz"));
}

struct PathCase {
    const char* name;
    std::string path;
    std::string shown;
};

const PathCase pathCases[] = {
    {"ShortPathWhole", "/写真/2026/a.jpg", "/写真/2026/a.jpg"},
    {"FortyCharactersWhole", "/abcdefghij/abcdefghij/abcdefghij/abcdef",
     "/abcdefghij/abcdefghij/abcdefghij/abcdef"},
    {"MiddleFoldersLeftOut",
     "/写真/2026/夏休み/北海道/とても長いフォルダの名前/とても長い名前のファイルです.jpg",
     "/写真/…/とても長い名前のファイルです.jpg"},
    {"LongLastNameKeepsItsStartAndExtension",
     "/写真/2026/とても長い名前とても長い名前とても長い名前とても長い名前とても長い名前.jpg",
     "/写真/…/とても長い名前とても長い名前とても長い名前とても長い名前と….jpg"},
    {"LongExtensionKeepsItsEnd", "/a/" + std::string(50, 'x') + ".extension_too_long_to_keep",
     "/a/" + std::string(24, 'x') + "…long_to_keep"},
    {"LongTopFolderAlone", "/" + std::string(60, 'n'),
     "/" + std::string(25, 'n') + "…" + std::string(13, 'n')},
    {"LongFirstFolderGivesWay", "/" + std::string(45, 'f') + "/b/c.txt", "/…/c.txt"},
    {"BytesThatAreNotUtf8", "/caf\xE9/\xFF.txt", "/caf\uFFFD/\uFFFD.txt"},
};

class ShortenedPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ShortenedPathTest, KeepsTheEndsOfALongPath) {
    const PathCase& row = GetParam();
    EXPECT_EQ(shortenedPath(row.path, 40), row.shown);
}

INSTANTIATE_TEST_SUITE_P(Paths, ShortenedPathTest, ::testing::ValuesIn(pathCases), CaseName());

} // namespace
} // namespace brimline
