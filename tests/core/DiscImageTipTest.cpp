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
const std::string title =
    "ディスクイメージの見積り（74分CD-R: 333,000セクタ、80分CD-R: 360,000セクタ）\n";

// The images of xorriso, libisofs, genisoimage and Brasero, in that order, of these sizes;
// Brasero's three sectors larger than libisofs' by default, as its checksum file makes it.
image::DiscImages imagesOf(std::uint64_t xorriso, std::uint64_t libisofs,
                           std::uint64_t genisoimage) {
    image::DiscImages images;
    images[image::placeOf(image::Writer::xorriso)] = image::discImageOf(xorriso);
    images[image::placeOf(image::Writer::libisofs)] = image::discImageOf(libisofs);
    images[image::placeOf(image::Writer::genisoimage)] = image::discImageOf(genisoimage);
    images[image::placeOf(image::Writer::genisoimageVisible)] = image::discImageOf(genisoimage - 2);
    images[image::placeOf(image::Writer::brasero)] = image::discImageOf(libisofs + 3);
    images[image::placeOf(image::Writer::braseroRenamed)] = image::discImageOf(libisofs + 5);
    return images;
}

struct TipCase {
    const char* name;
    image::DiscImages images;
    std::int32_t unitDivisor;
    const char* tip;
};

// 64,800 small files of 647,101,576 bytes in all: the byte total fits a 650 MB disc, no image
// fits a 74-minute disc; genisoimage's, which writes each file's name longer, fits neither.
const TipCase tipCases[] = {
    {.name = "SmallFilesOverflowTheShorterDisc",
     .images = imagesOf(355'611, 355'461, 360'002),
     .unitDivisor = 1,
     .tip = "xorriso: 728,291,328バイト（355,611セクタ）　74分: 入りません、80分: 入ります\n"
            "Xfburn: 727,984,128バイト（355,461セクタ）　74分: 入りません、80分: 入ります\n"
            "K3b: 737,284,096バイト（360,002セクタ）　74分: 入りません、80分: 入りません\n"
            "Brasero: 727,990,272バイト（355,464セクタ）　74分: 入りません、80分: 入ります\n"},
    {.name = "KilobytesInKilobyteMode",
     .images = imagesOf(355'611, 355'461, 360'002),
     .unitDivisor = 1024,
     .tip = "xorriso: 711,222Kバイト（355,611セクタ）　74分: 入りません、80分: 入ります\n"
            "Xfburn: 710,922Kバイト（355,461セクタ）　74分: 入りません、80分: 入ります\n"
            "K3b: 720,004Kバイト（360,002セクタ）　74分: 入りません、80分: 入りません\n"
            "Brasero: 710,928Kバイト（355,464セクタ）　74分: 入りません、80分: 入ります\n"},
    {.name = "ExactlyFullDiscs",
     .images = imagesOf(333'000, 360'000, 333'001),
     .unitDivisor = 1,
     .tip = "xorriso: 681,984,000バイト（333,000セクタ）　74分: 入ります、80分: 入ります\n"
            "Xfburn: 737,280,000バイト（360,000セクタ）　74分: 入りません、80分: 入ります\n"
            "K3b: 681,986,048バイト（333,001セクタ）　74分: 入りません、80分: 入ります\n"
            "Brasero: 737,286,144バイト（360,003セクタ）　74分: 入りません、80分: 入りません\n"},
    {.name = "EmptyDisc",
     .images = imagesOf(183, 33, 187),
     .unitDivisor = 1,
     .tip = "xorriso: 374,784バイト（183セクタ）　74分: 入ります、80分: 入ります\n"
            "Xfburn: 67,584バイト（33セクタ）　74分: 入ります、80分: 入ります\n"
            "K3b: 382,976バイト（187セクタ）　74分: 入ります、80分: 入ります\n"
            "Brasero: 73,728バイト（36セクタ）　74分: 入ります、80分: 入ります\n"},
};

class DiscImageTipTest : public ::testing::TestWithParam<TipCase> {};

TEST_P(DiscImageTipTest, ReadsAsTheWindowShowsIt) {
    const TipCase& row = GetParam();
    EXPECT_EQ(discImageTip(row.images, row.unitDivisor), title + row.tip + assumption);
}

INSTANTIATE_TEST_SUITE_P(Tips, DiscImageTipTest, ::testing::ValuesIn(tipCases), CaseName());

// xorriso refuses a file of 4 GiB or more and writes no image; libisofs, at the level Xfburn
// asks for, writes it in sections; genisoimage refuses it a byte earlier. No disc holds it.
TEST(DiscImageTipTest, AFileTooLargeForAWriterReadsInPlaceOfItsSize) {
    image::DiscImages images = imagesOf(2'441'590, 2'441'596, 2'441'602);
    images[0].tooLargeFile = true;
    images[2].tooLargeFile = true;
    EXPECT_EQ(discImageTip(images, 1024),
              title +
                  "xorriso: 4GB以上のファイルがあるため、この形式では書けません\n"
                  "Xfburn: 4,883,192Kバイト（2,441,596セクタ）　74分: 入りません、80分: "
                  "入りません\n"
                  "K3b: 4GB以上のファイルがあるため、この形式では書けません\n"
                  "Brasero: 4,883,198Kバイト（2,441,599セクタ）　74分: 入りません、80分: "
                  "入りません\n" +
                  assumption);
}

// --- What the writer changes, one line for each kind that occurs ---

TEST(DiscImageTipTest, EachKindOfChangeAddsALineWithItsCountAndFirstPath) {
    image::DiscImages images = imagesOf(183, 33, 187);
    image::Findings& findings = images[0].findings;
    findings.add(image::FindingKind::notUtf8, 1, "/same/caf\xE9.txt");
    findings.add(image::FindingKind::merged, 2, "/same");
    findings.add(image::FindingKind::jolietShortened, 1200, "/写真/2026/b.jpg");
    findings.add(image::FindingKind::jolietShortened, 3, "/写真/2025/a.jpg");
    findings.add(image::FindingKind::jolietRenamed, 2, "/x/long");
    findings.add(image::FindingKind::jolietLeftOut, 1, "/deep/file");
    images[2].writerStops = "/same/caf\xE9.txt";
    images[2].stopKind = image::StopKind::nameNotWritable;
    EXPECT_EQ(discImageTip(images, 1),
              title +
                  "xorriso: 374,784バイト（183セクタ）　74分: 入ります、80分: 入ります\n"
                  "Xfburn: 67,584バイト（33セクタ）　74分: 入ります、80分: 入ります\n"
                  "K3b: そのままでは書けない名前があるため、この形式では書けません（例: "
                  "/same/caf\uFFFD.txt）\n"
                  "Brasero: 73,728バイト（36セクタ）　74分: 入ります、80分: 入ります\n" +
                  assumption +
                  "\n同じ名前で1つのフォルダにまとめられるもの: 2件（例: /same）"
                  "\nWindowsで見える名前が短くなるもの: 1,203件（例: /写真/2025/a.jpg）"
                  "\nWindowsで見える名前が重なり、番号が付くもの: 2件（例: /x/long）"
                  "\nパスが長すぎてWindowsでは見えなくなるもの: 1件（例: /deep/file）"
                  "\nUTF-8でない名前（Windowsでは一部の文字が「_」になります）: 1件（例: "
                  "/same/caf\uFFFD.txt）");
}

TEST(DiscImageTipTest, AFileTooLargeKeepsTheLinesOfChanges) {
    image::DiscImages images = imagesOf(0, 0, 0);
    images[0].tooLargeFile = true;
    images[0].findings.add(image::FindingKind::jolietLeftOut, 4, "/a/b");
    EXPECT_TRUE(discImageTip(images, 1).ends_with(
        assumption + "\nパスが長すぎてWindowsでは見えなくなるもの: 4件（例: /a/b）"));
}

// A watched folder with a file where an earlier one of its name has a folder stops the writers
// that are libisofs underneath; genisoimage stops at any two entries of one name that are not
// both folders.
TEST(DiscImageTipTest, AFileWhereAFolderOfItsNameIsReadsInPlaceOfTheSize) {
    image::DiscImages images = imagesOf(200, 50, 204);
    for (image::DiscImage& image : images) {
        image.writerStops = "/same/x";
        image.stopKind = image::StopKind::nameClash;
        image.findings.add(image::FindingKind::merged, 2, "/same");
    }
    images[2].stopKind = image::StopKind::nameNotWritable;
    EXPECT_EQ(
        discImageTip(images, 1),
        title +
            "xorriso: "
            "同じ名前のフォルダとファイルが重なるため、この形式では書けません（例: /same/x）\n"
            "Xfburn: "
            "同じ名前のフォルダとファイルが重なるため、この形式では書けません（例: /same/x）\n"
            "K3b: そのままでは書けない名前があるため、この形式では書けません（例: /same/x）\n"
            "Brasero: "
            "同じ名前のフォルダとファイルが重なるため、この形式では書けません（例: /same/x）\n" +
            assumption + "\n同じ名前で1つのフォルダにまとめられるもの: 2件（例: /same）");
}

// Xfburn adds the first watched folder of a name and refuses the others: its line names them,
// a long path shortened as the examples are.
TEST(DiscImageTipTest, AWriterThatRefusesFoldersNamesThemAfterItsSize) {
    image::DiscImages images = imagesOf(35, 33, 187);
    images[1].refusedFolders = {
        "/home/u/b/写真",
        "/home/u/c/とても長いフォルダの名前が続くところ/その下/さらにその下/もっと下/写真"};
    EXPECT_EQ(discImageTip(images, 1),
              title +
                  "xorriso: 71,680バイト（35セクタ）　74分: 入ります、80分: 入ります\n"
                  "Xfburn: 67,584バイト（33セクタ）　74分: 入ります、80分: "
                  "入ります　同じ名前のため追加されないフォルダ: /home/u/b/写真、/home/…/写真\n"
                  "K3b: 382,976バイト（187セクタ）　74分: 入ります、80分: 入ります\n"
                  "Brasero: 73,728バイト（36セクタ）　74分: 入ります、80分: 入ります\n" +
                  assumption);
}

// xorriso stops at a symbolic link whose target is too long for libisofs; Xfburn leaves the link
// out and writes the rest.
TEST(DiscImageTipTest, ALinkOfTooLongATargetReadsInPlaceOfXorrisosSize) {
    image::DiscImages images = imagesOf(0, 33, 187);
    images[0].writerStops = "/写真/リンク";
    images[0].stopKind = image::StopKind::linkTargetTooLong;
    const std::string tip = discImageTip(images, 1);
    EXPECT_TRUE(tip.starts_with(
        title + "xorriso: リンク先が長すぎるシンボリックリンクがあるため、この形式では書けません"
                "（例: /写真/リンク）\nXfburn: 67,584バイト（33セクタ）"))
        << tip;
}

// genisoimage keeps a file where a later watched folder of its name holds a folder of the file's
// name, and writes the folder beside it: the size, and that the disc is damaged.
TEST(DiscImageTipTest, PathTablesThatDoNotMatchFollowTheSize) {
    image::DiscImages images = imagesOf(200, 50, 204);
    images[2].pathTablesMismatch.add(2, "/same/y");
    images[2].pathTablesMismatch.add(1, "/same/x");
    EXPECT_EQ(discImageTip(images, 1),
              title +
                  "xorriso: 409,600バイト（200セクタ）　74分: 入ります、80分: 入ります\n"
                  "Xfburn: 102,400バイト（50セクタ）　74分: 入ります、80分: 入ります\n"
                  "K3b: 417,792バイト（204セクタ）　74分: 入ります、80分: 入ります"
                  "（ただし同じ名前のファイルとフォルダが重なるため、パステーブルが一致しない"
                  "壊れたディスクになります（例: /same/x））\n"
                  "Brasero: 108,544バイト（53セクタ）　74分: 入ります、80分: 入ります\n" +
                  assumption);
}

// genisoimage never finishes on some symbolic links: K3b's line says so in place of the size.
TEST(DiscImageTipTest, ALinkTheWriterNeverFinishesOnReadsInPlaceOfTheSize) {
    image::DiscImages images = imagesOf(200, 50, 204);
    images[2].writerStops = "/top/l";
    images[2].stopKind = image::StopKind::writerHangs;
    EXPECT_EQ(
        discImageTip(images, 1),
        title +
            "xorriso: 409,600バイト（200セクタ）　74分: 入ります、80分: 入ります\n"
            "Xfburn: 102,400バイト（50セクタ）　74分: 入ります、80分: 入ります\n"
            "K3b: 書き込みが終わらなくなるシンボリックリンクがあるため、この形式では書けません"
            "（例: /top/l）\n"
            "Brasero: 108,544バイト（53セクタ）　74分: 入ります、80分: 入ります\n" +
            assumption);
}

// K3b asks whether to add hidden files where the watched folders hold names beginning with a dot:
// its line, which assumes "Add", tells how many and the size for "Do Not Add"; without such
// names, nothing.
TEST(DiscImageTipTest, KsLineTellsTheSizeWithoutHiddenFiles) {
    image::DiscImages images = imagesOf(200, 50, 204);
    image::DiscImage& visible = images[image::placeOf(image::Writer::genisoimageVisible)];
    const std::string withoutQuestion = discImageTip(images, 1);
    EXPECT_EQ(withoutQuestion.find("「追加しない」"), std::string::npos);
    visible.dottedNames = 7;
    EXPECT_EQ(discImageTip(images, 1),
              title +
                  "xorriso: 409,600バイト（200セクタ）　74分: 入ります、80分: 入ります\n"
                  "Xfburn: 102,400バイト（50セクタ）　74分: 入ります、80分: 入ります\n"
                  "K3b: 417,792バイト（204セクタ）　74分: 入ります、80分: 入ります"
                  "　「.」で始まる名前7件で質問あり（追加した場合）、「追加しない」の場合 "
                  "413,696バイト（202セクタ）\n"
                  "Brasero: 108,544バイト（53セクタ）　74分: 入ります、80分: 入ります\n" +
                  assumption);
}

// Answered "Rename", Brasero may find no place for a name below a folder it renamed: its line
// tells that after the question in place of the size.
TEST(DiscImageTipTest, BraserosRenameAnswerTellsWhereItStops) {
    image::DiscImages images = imagesOf(200, 50, 204);
    image::DiscImage& brasero = images[image::placeOf(image::Writer::brasero)];
    brasero.findings.add(image::FindingKind::jolietQuestion, 2, "/top/long");
    image::DiscImage& renamed = images[image::placeOf(image::Writer::braseroRenamed)];
    renamed.writerStops = "/top/long/inner";
    renamed.stopKind = image::StopKind::noParent;
    EXPECT_EQ(
        discImageTip(images, 1),
        title +
            "xorriso: 409,600バイト（200セクタ）　74分: 入ります、80分: 入ります\n"
            "Xfburn: 102,400バイト（50セクタ）　74分: 入ります、80分: 入ります\n"
            "K3b: 417,792バイト（204セクタ）　74分: 入ります、80分: 入ります\n"
            "Brasero: 108,544バイト（53セクタ）　74分: 入ります、80分: 入ります"
            "　64バイトを超える名前2件で質問あり、閉じた場合（Jolietなし）、「名前を変更」の場合 "
            "名前を変えたフォルダの中にさらに名前を変えるものがあるため、この形式では書けません"
            "（例: /top/long/inner）\n" +
            assumption);
}

// Brasero leaves hidden entries and broken links out, replaces links by their targets, adds its
// checksum file, and asks about names over 64 bytes: its line tells the question, its own lines
// follow the others.
TEST(DiscImageTipTest, BraserosChoicesFollowItsLineAndTheChanges) {
    image::DiscImages images = imagesOf(183, 33, 187);
    image::DiscImage& brasero = images[image::placeOf(image::Writer::brasero)];
    brasero.sectors = 40;
    brasero.findings.add(image::FindingKind::jolietQuestion, 3, "/proj/long");
    brasero.findings.add(image::FindingKind::hiddenLeftOut, 2, "/proj/.git");
    brasero.findings.add(image::FindingKind::brokenLinkLeftOut, 1, "/proj/old");
    brasero.findings.add(image::FindingKind::linkReplaced, 4, "/proj/latest");
    brasero.findings.add(image::FindingKind::linkLoopLeftOut, 1, "/proj/self");
    brasero.findings.add(image::FindingKind::deepLeftOut, 1, "/proj/a/b/c/d/e");
    brasero.checksumFileBytes = 12345;
    brasero.checksummedFiles = 300;
    images[image::placeOf(image::Writer::braseroRenamed)].sectors = 44;
    images[0].findings.add(image::FindingKind::jolietShortened, 3, "/proj/long");
    EXPECT_EQ(
        discImageTip(images, 1),
        title +
            "xorriso: 374,784バイト（183セクタ）　74分: 入ります、80分: 入ります\n"
            "Xfburn: 67,584バイト（33セクタ）　74分: 入ります、80分: 入ります\n"
            "K3b: 382,976バイト（187セクタ）　74分: 入ります、80分: 入ります\n"
            "Brasero: 81,920バイト（40セクタ）　74分: 入ります、80分: 入ります"
            "　64バイトを超える名前3件で質問あり、閉じた場合（Jolietなし）、「名前を変更」の場合 "
            "90,112バイト（44セクタ）\n" +
            assumption +
            "\nWindowsで見える名前が短くなるもの: 3件（例: /proj/long）"
            "\nBraseroが入れない「.」で始まる名前（中身ごと）: 2件（例: /proj/.git）"
            "\nBraseroが入れないリンク切れのシンボリックリンク: 1件（例: /proj/old）"
            "\nBraseroがリンク先の実体に置き換えるシンボリックリンク: 4件（例: /proj/latest）"
            "\nBraseroがループとして入れないシンボリックリンク: 1件（例: /proj/self）"
            "\nBraseroが入れない6階層目のフォルダ（中身ごと）: 1件（例: /proj/a/b/c/d/e）"
            "\nBraseroが加えるチェックサムファイル /.checksum.md5: 12,345バイト（300ファイル分）");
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
