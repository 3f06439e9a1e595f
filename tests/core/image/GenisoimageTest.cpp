#include "tests/support/Genisoimage.h"

#include "core/image/DiscImageTally.h"
#include "core/image/GenisoimageNames.h"
#include "tests/support/CaseName.h"
#include "tests/support/GenisoimageOfTree.h"
#include "tests/support/ImageOfTree.h"
#include "tests/support/LinkTimes.h"
#include "tests/support/Repeated.h"
#include "tests/support/TemporaryTree.h"
#include "tests/support/WriterTreeTest.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimline {
namespace {

using testkit::CaseName;
using testkit::genisoimageOfTree;
using testkit::genisoimageSectors;
using testkit::genisoimageWrites;
using testkit::PrintTo;
using testkit::repeated;
using testkit::TemporaryTree;
using testkit::TopFolders;
using testkit::TreeRow;

// --- ISO 9660 names as genisoimage writes them with K3b's arguments ---

struct NameCase {
    const char* name;
    const char* entry;
    bool folder;
    const char* isoName;
};

const NameCase nameCases[] = {
    {"FileGetsAVersion", "f.txt", false, "F.TXT;1"},
    {"FileWithoutExtensionKeepsADot", "noext", false, "NOEXT.;1"},
    {"LeadingDotBecomesUnderscore", ".hidden", false, "_HIDDEN.;1"},
    {"DashAndTildeBecomeUnderscores", "x-y~z", false, "X_Y_Z.;1"},
    {"TarGzBecomesTgz", "a.tar.gz", false, "A.TGZ;1"},
    {"LongNameKeepsThirtyCharacters", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false,
     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.;1"},
    {"EachByteOfAJapaneseCharacterIsOneUnderscore", "日本.txt", false, "______.TXT;1"},
    {"FolderKeepsItsDot", "dir.with.dots", true, "DIR_WITH.DOTS"},
};

class GenisoimageNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(GenisoimageNameTest, MatchesTheWrittenDisc) {
    const NameCase& row = GetParam();
    EXPECT_EQ(image::genisoimageIsoName(row.entry, row.folder), row.isoName);
}

INSTANTIATE_TEST_SUITE_P(Names, GenisoimageNameTest, ::testing::ValuesIn(nameCases), CaseName());

// Most names take a shortcut past the character scan; on every name of a few characters, dots
// and tildes among them, and on long names with dots about the limits, the two agree.
TEST(GenisoimageNameTest, TheShortcutAgreesWithTheScan) {
    std::vector<std::string> names;
    const std::string alphabet = "a.~B_";
    for (std::size_t length = 1; length <= 6; ++length) {
        std::vector<std::size_t> digits(length, 0);
        for (bool more = true; more;) {
            std::string name;
            for (const std::size_t digit : digits) {
                name += alphabet[digit];
            }
            names.push_back(name);
            more = false;
            for (std::size_t& digit : digits) {
                if (++digit < alphabet.size()) {
                    more = true;
                    break;
                }
                digit = 0;
            }
        }
    }
    for (std::size_t length = 10; length <= 45; ++length) {
        for (std::size_t first = 1; first < length; first += 3) {
            for (std::size_t second = first; second < length; second += 2) {
                std::string name(length, 'x');
                name[first] = '.';
                name[second] = '.';
                names.push_back(name);
                names.push_back(name + ".tar.gz");
            }
        }
    }
    for (const std::string& name : names) {
        for (const bool folder : {false, true}) {
            std::string scanned;
            image::writeGenisoimageIsoNameByScan(name, folder, scanned);
            EXPECT_EQ(image::genisoimageIsoName(name, folder), scanned)
                << name << (folder ? " (folder)" : "");
        }
    }
}

TEST(GenisoimageJolietTest, KeepsOneHundredAndThreeCharactersOfUcs2) {
    EXPECT_EQ(image::genisoimageJolietLength(std::string(120, 'a')).bytes, 206U);
    EXPECT_EQ(image::genisoimageJolietLength(repeated("日", 80)).bytes, 160U);
    EXPECT_FALSE(image::genisoimageJolietLength("\xff\xfe").convertible);
}

// A character beyond UCS-2 ends the Joliet name, which genisoimage writes without it.
TEST(GenisoimageJolietTest, EndsAtACharacterBeyondUcs2) {
    const image::JolietLength atTheStart = image::genisoimageJolietLength("\xf0\x9f\x98\x80x");
    EXPECT_TRUE(atTheStart.convertible);
    EXPECT_EQ(atTheStart.bytes, 0U);
    EXPECT_EQ(image::genisoimageJolietLength("ab\xf0\x9f\x98\x80\xff").bytes, 4U);
    EXPECT_TRUE(image::genisoimageJolietLength("ab\xf0\x9f\x98\x80\xff").convertible);
}

// --- Whole trees against the size genisoimage gives for the same disc ---

// genisoimage's own trees; those of every writer are checked in DiscImageTest.

const TreeRow treeCases[] = {
    {"SmallFiles",
     [](TemporaryTree& tree) {
         for (int i = 0; i < 20; ++i) {
             tree.file("f" + std::to_string(i) + ".txt", static_cast<std::uint64_t>(i * 777));
         }
         tree.folder("empty");
     }},
    // Joliet keeps 103 characters, Rock Ridge names continue elsewhere. The names differ early:
    // genisoimage refuses names whose first 103 bytes are the same.
    {"LongAndJapaneseNames",
     [](TemporaryTree& tree) {
         for (int i = 0; i < 60; ++i) {
             tree.file(std::to_string(i) + repeated("長い名前の日本語ファイル", 1 + i % 6) + ".txt",
                       10);
             tree.file(
                 ("n" + std::to_string(i) + "_" + std::string(250, 'a')).substr(0, 60 + i * 3), 1);
             tree.folder(std::to_string(i) + "dir_" + repeated("フォルダ", 1 + i % 20));
         }
     }},
    {"NamesThatClashOnceCut", // names that share 31 characters, or one ISO name, get counters
     [](TemporaryTree& tree) {
         for (int i = 0; i < 250; ++i) {
             tree.file("a_rather_long_common_file_name_" + std::to_string(i) + ".txt", 100);
         }
         for (int i = 0; i < 30; ++i) {
             tree.folder("a_subfolder_with_a_long_name_" + std::to_string(i));
         }
         for (int i = 0; i < 20; ++i) {
             tree.file("case" + std::to_string(i) + ".TXT", 0);
             tree.file("CASE" + std::to_string(i) + ".txt", 0);
             tree.file("x-" + std::to_string(i), 0);
             tree.file("x_" + std::to_string(i), 0);
         }
     }},
    // Thousands of one name once cut: counters past the first few hundred, beside a name that
    // looks like one of them.
    {"ThousandsOfNamesThatShareTheirStart",
     [](TemporaryTree& tree) {
         for (int i = 0; i < 3000; ++i) {
             tree.file("a-rather-long-file-name-number-" + std::to_string(i), 1);
         }
         for (int i = 0; i < 1500; ++i) {
             tree.folder("a-rather-long-folder-name-number-" + std::to_string(i));
         }
         tree.file("A_RATHER_LONG_FILE_NAME_NU00A", 1);
     }},
    {"SymbolicLinks", // targets of every length, split over continuation pieces
     [](TemporaryTree& tree) {
         tree.symlink("target", "short");
         tree.symlink("../a/b/./c/" + std::string(100, 'x'), "medium");
         std::string longTarget;
         for (int i = 0; i < 20; ++i) {
             longTarget += (i > 0 ? "/comp" : "comp") + std::to_string(i) + std::string(20, 'y');
         }
         tree.symlink(longTarget, "long");
         tree.symlink("/abs/path/", "absolute");
         tree.symlink(std::string(200, 'q'), std::string(200, 'L'));
         tree.symlink(std::string(240, 'z'), "oneLongComponent");
     }},
    {"SparseFileOfTwoGibibytes",
     [](TemporaryTree& tree) {
         tree.sparseFile("huge.bin", (std::uint64_t{1} << 31) + 12345);
     }},
    {"ContinuationAreasOverSeveralSectors",
     [](TemporaryTree& tree) {
         for (int i = 100; i < 140; ++i) {
             tree.file(std::to_string(i) + std::string(247, 'a'), 0);
         }
     }},
    // Characters beyond UCS-2 end the Joliet names, about the limit of 103 characters too, where
    // no other name is alike before them; a name that ends there, or goes on with ';', is not.
    {"CharactersBeyondUcs2",
     [](TemporaryTree& tree) {
         const std::string emoji = "\xf0\x9f\x98\x80";
         for (int i = 0; i < 40; ++i) {
             const std::string start = std::to_string(i) + repeated("x", 95 + i % 10);
             tree.file(start + emoji + "tail", 10);
             tree.folder("d" + start + "\xf0\xa0\xae\x9f" + std::to_string(i));
         }
         tree.file("c" + emoji, 1);
         tree.file("c", 1);
         tree.file("e" + emoji + ".txt", 1);
         tree.file("e;1", 1);
         tree.file("\xe6\x97\xa5" + emoji + "\xe6\x9c\xac", 1);
         tree.folder("f\xf0\x9f\x92\xbf");
         tree.file("f/inside", 1);
         tree.file("alone/" + emoji, 1);
     }},
    // genisoimage tells the size of these, then stops when it writes the image.
    {"NameNotUtf8",
     [](TemporaryTree& tree) {
         tree.file("caf\xe9.txt", 10);
         tree.file("plain.txt", 10);
     }},
};

class GenisoimageTreeTest : public testkit::WriterTreeTest {};

TEST_P(GenisoimageTreeTest, LayoutMatchesGenisoimage) {
    expectTheWritersImage();
}

INSTANTIATE_TEST_SUITE_P(Trees, GenisoimageTreeTest,
                         ::testing::Combine(::testing::ValuesIn(treeCases),
                                            ::testing::Values(image::Writer::genisoimage)),
                         testkit::WriterRowName());

// K3b's question on hidden files answered "Do Not Add": names beginning with a dot left out at
// every depth, with all below them, whatever they are.
const testkit::TreeRow visibleCases[] = {
    {"HiddenFilesAndFoldersAtSeveralDepths",
     [](TemporaryTree& tree) {
         std::string path = "a";
         for (int depth = 0; depth < 5; ++depth) {
             tree.file(path + "/.hidden" + std::to_string(depth), 5000 + depth);
             tree.file(path + "/.cache/object" + std::to_string(depth), 9000);
             tree.file(path + "/shown" + std::to_string(depth) + ".txt", 3000);
             path += "/level" + std::to_string(depth);
         }
         tree.file(".profile", 700);
         tree.folder(".empty");
         for (int i = 0; i < 120; ++i) { // enough to fill directory sectors of their own
             tree.file("a/level0/.settings-of-a-program-" + std::to_string(i), 0);
         }
         tree.symlink("a/shown0.txt", ".link");
         tree.symlink(".profile", "link-to-hidden");
     }},
    {"HardLinksInsideHiddenFolders", // the data only where a link is kept, at each such link
     [](TemporaryTree& tree) {
         tree.file(".git/objects/pack", 40000);
         tree.folder("kept");
         tree.folder(".trash");
         tree.hardLink(".git/objects/pack", "kept/pack");
         tree.hardLink(".git/objects/pack", "kept/again");
         tree.file("kept/.hidden-data", 30000);
         tree.hardLink("kept/.hidden-data", ".trash/data");
         tree.file("shown", 20000);
         tree.hardLink("shown", ".backup");
     }},
    {"OnlyHiddenNames",
     [](TemporaryTree& tree) {
         tree.file(".a", 10);
         tree.file(".b/c", 10);
     }},
    {"DeepOnlyBelowAHiddenFolder", // no deep relocation once the deep folder is left out
     [](TemporaryTree& tree) {
         tree.file(".deep/1/2/3/4/5/6/7/8/file", 10);
     }},
};

INSTANTIATE_TEST_SUITE_P(Visible, GenisoimageTreeTest,
                         ::testing::Combine(::testing::ValuesIn(visibleCases),
                                            ::testing::Values(image::Writer::genisoimage,
                                                              image::Writer::genisoimageVisible)),
                         testkit::WriterRowName());

// A watched folder whose own name begins with a dot is not added at all; the names that make K3b
// ask are counted where it meets them, not below a name it left out.
TEST(GenisoimageTreeTest, AHiddenWatchedFolderIsNotAddedWithoutHiddenFiles) {
    TemporaryTree tree;
    tree.file(".config/app/settings", 9000);
    tree.file(".config/.more/x", 10);
    tree.file("work/report.txt", 3000);
    tree.file("work/.draft/a", 10);
    tree.file("work/.notes", 10);
    const TopFolders top{{".config", tree.path(".config")}, {"work", tree.path("work")}};
    const image::DiscImages images = testkit::imageOfTree(top);
    const image::DiscImage& visible = images[image::placeOf(image::Writer::genisoimageVisible)];
    EXPECT_EQ(visible.sectors, testkit::genisoimageVisibleSectors(top));
    EXPECT_EQ(visible.dottedNames, 3U);
    EXPECT_LT(visible.sectors, images[image::placeOf(image::Writer::genisoimage)].sectors);
    const TopFolders shown{{"work", tree.path("work")}};
    EXPECT_EQ(visible.sectors, testkit::genisoimageVisibleSectors(shown));
}

// Watched folders of one name become one folder on the disc, and so do their folders of one
// name; two files of one name stop genisoimage.
TEST(GenisoimageTreeTest, WatchedFoldersOfOneNameAreMerged) {
    TemporaryTree first;
    TemporaryTree second;
    first.file("same/a.txt", 5000);
    first.file("same/inner/x.txt", 10);
    second.file("same/b.txt", 7000);
    second.file("same/inner/y.txt", 10);
    const TopFolders top{{"same", first.path("same")}, {"same", second.path("same")}};
    const testkit::GenisoimageDisc disc = genisoimageOfTree(top);
    EXPECT_EQ(disc.sectors, genisoimageSectors(top));
    EXPECT_TRUE(disc.stopsWriter.empty());
    EXPECT_TRUE(genisoimageWrites(top, "/dev/null"));

    second.file("same/a.txt", 10);
    const testkit::GenisoimageDisc clash = genisoimageOfTree(top);
    EXPECT_EQ(clash.stopsWriter, "/same/a.txt");
    EXPECT_FALSE(genisoimageWrites(top, "/dev/null"));
}

// Two names whose first 103 bytes are the same are one name to genisoimage's Joliet tree: it
// writes no image and tells no size.
TEST(GenisoimageTreeTest, NamesSharingTheirFirst103BytesStopGenisoimage) {
    TemporaryTree tree;
    tree.file(repeated("日本", 20) + "1", 10);
    tree.file(repeated("日本", 20) + "2", 10);
    const TopFolders top{{"Top", tree.root()}};
    EXPECT_EQ(genisoimageOfTree(top).stopsWriter, "/Top/" + repeated("日本", 20) + "2");
    EXPECT_THROW((void)genisoimageSectors(top), std::runtime_error);
    EXPECT_FALSE(genisoimageWrites(top, "/dev/null"));
}

// genisoimage's Joliet sorts compare two names a character at a time and exit at a character
// beyond UCS-2 that they reach: where the names are alike before it and the other goes on there.
struct WideStopCase {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::string stop; // where the estimate says genisoimage stops, below /Top
};

const std::string beyondUcs2 = "\xf0\x9f\x98\x80";

const WideStopCase wideStopCases[] = {
    {"TwoNamesAlikeBeforeIt",
     {"a" + beyondUcs2 + "b", "a" + beyondUcs2 + "c"},
     {},
     "a" + beyondUcs2 + "b"},
    {"AnotherNameGoesOn", {"a" + beyondUcs2, "aa"}, {}, "a" + beyondUcs2},
    {"AtTheStartBesideAnyName", {beyondUcs2 + "a", "b"}, {}, beyondUcs2 + "a"},
    {"AForbiddenCharacterIsAnUnderscore", {"a*" + beyondUcs2, "a_b"}, {}, "a*" + beyondUcs2},
    // The bytes differ at the second: the Joliet names are not one, the comparison goes on.
    {"FarPastTheJolietLimit",
     {"a*" + repeated("y", 110) + beyondUcs2, "a_" + repeated("y", 110) + "z"},
     {},
     "a*" + repeated("y", 110) + beyondUcs2},
    // The path table's order reads ';' as any other character.
    {"FoldersAlikeUpToASemicolon", {}, {"a;" + beyondUcs2, "a;x"}, "a;" + beyondUcs2},
};

class GenisoimageWideStopTest : public ::testing::TestWithParam<WideStopCase> {};

TEST_P(GenisoimageWideStopTest, StopsGenisoimage) {
    const WideStopCase& row = GetParam();
    TemporaryTree tree;
    for (const std::string& file : row.files) {
        tree.file(file, 1);
    }
    for (const std::string& folder : row.folders) {
        tree.folder(folder);
    }
    const TopFolders top{{"Top", tree.root()}};
    EXPECT_EQ(genisoimageOfTree(top).stopsWriter, "/Top/" + row.stop);
    EXPECT_THROW((void)genisoimageSectors(top), std::runtime_error);
    EXPECT_FALSE(genisoimageWrites(top, "/dev/null"));
}

INSTANTIATE_TEST_SUITE_P(Trees, GenisoimageWideStopTest, ::testing::ValuesIn(wideStopCases),
                         CaseName());

// genisoimage looks through the Rock Ridge fields of some symbolic links for ever: the field of a
// long target in a continuation area outgrows the byte that tells its length. Near misses finish.
struct LinkCase {
    const char* name;
    std::string target;
};

const LinkCase linkCases[] = {
    {"ComponentsOf250And145", repeated("c", 250) + "/" + repeated("c", 145) + "/cccccc"},
    {"ComponentsOf250And144", repeated("c", 250) + "/" + repeated("c", 144) + "/cccccc"},
    {"ComponentsOf250And146", repeated("c", 250) + "/" + repeated("c", 146) + "/cccccc"},
    {"ComponentsOf103And238", repeated("c", 103) + "/" + repeated("d", 238) + "/eeeeee"},
    {"ComponentsOf30And240", repeated("c", 30) + "/" + repeated("d", 240) + "/eeeeee"},
    {"CurrentFolder500Times", repeated("./", 500) + "f"},
    {"CurrentFolder176Times", repeated("./", 176) + "f"},
    {"CurrentFolder175Times", repeated("./", 175) + "f"},
    {"ParentFolder200Times", repeated("../", 200) + "f"},
    {"ParentFolder160Times", repeated("../", 160) + "f"},
    // The look lands on the offset of the local time from Greenwich in a time stamp: zero, which
    // keeps it there, where the local time is Greenwich's.
    {"LandsOnTheTimeZone", repeated("a", 44) + "/" + repeated("E", 70) + "/" + repeated("b", 101) +
                               "/" + repeated("b", 124) + "/" + repeated("E", 85)},
};

// Whether the layout of a tree with one link, /Top/sub/l, hangs where genisoimage does, and
// otherwise tells its size; returns whether genisoimage finishes.
bool expectLinkAsGenisoimage(const TopFolders& top) {
    const testkit::GenisoimageDisc disc = genisoimageOfTree(top);
    const bool finishes = testkit::genisoimageFinishes(top);
    EXPECT_EQ(disc.hangsWriter.empty(), finishes) << disc.hangsWriter;
    if (finishes) {
        EXPECT_EQ(disc.sectors, genisoimageSectors(top));
    } else {
        EXPECT_EQ(disc.hangsWriter, "/Top/sub/l");
    }
    return finishes;
}

class GenisoimageLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(GenisoimageLinkTest, HangsWhereGenisoimageNeverFinishes) {
    TemporaryTree tree;
    tree.file("sub/other.txt", 10);
    tree.symlink(GetParam().target, "sub/l");
    (void)expectLinkAsGenisoimage({{"Top", tree.root()}});
}

INSTANTIATE_TEST_SUITE_P(Links, GenisoimageLinkTest, ::testing::ValuesIn(linkCases), CaseName());

// The look can land on a byte of the TF field, which genisoimage writes from the link's own
// modification, access and change times, in the local time: a zero keeps it there, any other
// value moves it on.
using testkit::Stamp;
using testkit::targetLandingOn;

struct LinkTimeCase {
    const char* name;
    Stamp stamp;
    int byte; // of the stamp: 3 the hour, 4 the minute, 5 the second, 6 the offset from Greenwich
    testkit::LocalTime time; // of that stamp
    bool hangs;
    const char* zone = "UTC0";
};

// The other times: an access time after now, which reading the target leaves as it is.
constexpr testkit::LocalTime modifiedTime{2026, 6, 15, 13, 37, 41};
constexpr testkit::LocalTime accessedTime{2027, 6, 15, 0, 37, 41};
// Central European time, which is one hour ahead of Greenwich in winter and two in summer.
constexpr const char* centralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

const LinkTimeCase linkTimeCases[] = {
    {"ModifiedHourZero", Stamp::modified, 3, {2026, 6, 15, 0, 37, 41}, true},
    {"ModifiedHourThirteen", Stamp::modified, 3, {2026, 6, 15, 13, 37, 41}, false},
    {"ModifiedMinuteZero", Stamp::modified, 4, {2026, 6, 15, 13, 0, 41}, true},
    {"ModifiedMinuteThirtySeven", Stamp::modified, 4, {2026, 6, 15, 13, 37, 41}, false},
    {"ModifiedSecondZero", Stamp::modified, 5, {2026, 6, 15, 13, 37, 0}, true},
    {"ModifiedSecondFortyOne", Stamp::modified, 5, {2026, 6, 15, 13, 37, 41}, false},
    {"AccessedHourZero", Stamp::accessed, 3, {2027, 6, 15, 0, 37, 41}, true},
    {"AccessedHourThirteen", Stamp::accessed, 3, {2027, 6, 15, 13, 37, 41}, false},
    {"AccessedMinuteZero", Stamp::accessed, 4, {2027, 6, 15, 13, 0, 41}, true},
    {"AccessedMinuteThirtySeven", Stamp::accessed, 4, {2027, 6, 15, 13, 37, 41}, false},
    {"AccessedSecondZero", Stamp::accessed, 5, {2027, 6, 15, 13, 37, 0}, true},
    {"AccessedSecondFortyOne", Stamp::accessed, 5, {2027, 6, 15, 13, 37, 41}, false},
    // The change time is the moment the times were set: the zone makes its byte what the row says.
    {"ChangedHourZero", Stamp::changed, 3, {0, 0, 0, 0, 0, 0}, true},
    {"ChangedHourThirteen", Stamp::changed, 3, {0, 0, 0, 13, 0, 0}, false},
    {"ChangedMinuteZero", Stamp::changed, 4, {0, 0, 0, 0, 0, 0}, true},
    {"ChangedMinuteThirtySeven", Stamp::changed, 4, {0, 0, 0, 0, 37, 0}, false},
    {"ChangedSecondZero", Stamp::changed, 5, {0, 0, 0, 0, 0, 0}, true},
    {"ChangedSecondFortyOne", Stamp::changed, 5, {0, 0, 0, 0, 0, 41}, false},
    // The offset is that of the stamp's own time: four quarters of an hour in winter move the look
    // onto the access time's hour, eight in summer past the field.
    {"OffsetInGreenwich", Stamp::modified, 6, {2026, 6, 15, 13, 37, 41}, true},
    {"OffsetOfWinterInCentralEurope",
     Stamp::modified,
     6,
     {2026, 1, 15, 13, 37, 41},
     true,
     centralEurope},
    {"OffsetOfSummerInCentralEurope",
     Stamp::modified,
     6,
     {2026, 7, 15, 13, 37, 41},
     false,
     centralEurope},
    // iso9660_date reads the year it wrote back from a char: past 2027 it counts a day more.
    {"OffsetInGreenwichAfter2027", Stamp::modified, 6, {2030, 6, 15, 13, 37, 41}, false},
};

// A zone whose local time of `seconds` has the row's value in the byte it lands on.
std::string zoneMaking(std::int64_t seconds, const LinkTimeCase& row) {
    const auto at = static_cast<std::time_t>(seconds);
    std::tm greenwich{};
    (void)::gmtime_r(&at, &greenwich);
    const int shift = row.byte == 3   ? 3600 * (greenwich.tm_hour - row.time.hour)
                      : row.byte == 4 ? 60 * (greenwich.tm_min - row.time.minute)
                                      : greenwich.tm_sec - row.time.second;
    const int west = std::abs(shift);
    char zone[32];
    (void)std::snprintf(zone, sizeof zone, "UTC%c%02d:%02d:%02d", shift < 0 ? '-' : '+',
                        west / 3600, west / 60 % 60, west % 60);
    return zone;
}

class GenisoimageLinkTimeTest : public ::testing::TestWithParam<LinkTimeCase> {};

TEST_P(GenisoimageLinkTimeTest, HangsWhereGenisoimageNeverFinishes) {
    const LinkTimeCase& row = GetParam();
    const testkit::ZoneSetting zone(row.zone);
    TemporaryTree tree;
    tree.file("sub/other.txt", 10);
    tree.symlink(targetLandingOn(row.stamp, row.byte), "sub/l");
    const std::string link = tree.path("sub/l");
    testkit::setLinkTimes(
        link, testkit::secondsAt(row.stamp == Stamp::modified ? row.time : modifiedTime),
        testkit::secondsAt(row.stamp == Stamp::accessed ? row.time : accessedTime));
    std::optional<testkit::ZoneSetting> changedZone;
    if (row.stamp == Stamp::changed) {
        changedZone.emplace(zoneMaking(testkit::linkChangeTime(link), row));
    }
    EXPECT_EQ(expectLinkAsGenisoimage({{"Top", tree.root()}}), !row.hangs);
}

INSTANTIATE_TEST_SUITE_P(Links, GenisoimageLinkTimeTest, ::testing::ValuesIn(linkTimeCases),
                         CaseName());

// genisoimage refuses a file of 4 GiB less one byte, a byte less than libisofs refuses.
TEST(GenisoimageTreeTest, AFileOfFourGibibytesLessOneByteIsRefused) {
    constexpr std::uint64_t refused = 0xffffffffU;
    TemporaryTree fits;
    fits.sparseFile("largest.bin", refused - 1);
    TemporaryTree tooLarge;
    tooLarge.sparseFile("huge.bin", refused);
    image::DiscImageTally tally;
    tally.addFileData(refused - 1);
    EXPECT_FALSE(tally.image(image::Writer::genisoimage).tooLargeFile);
    EXPECT_EQ(genisoimageOfTree({{"Top", fits.root()}}).sectors,
              genisoimageSectors({{"Top", fits.root()}}));
    tally.addFileData(refused);
    EXPECT_TRUE(tally.image(image::Writer::genisoimage).tooLargeFile);
    EXPECT_THROW((void)genisoimageSectors({{"Top", tooLarge.root()}}), std::runtime_error);
}

} // namespace
} // namespace brimline
