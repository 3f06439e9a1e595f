#include "core/image/GenisoimageNames.h"
#include "core/image/ImageNames.h"
#include "core/walk/DiscImageEstimate.h"
#include "core/walk/FolderWalker.h"
#include "core/walk/WalkFailure.h"
#include "tests/support/CaseName.h"
#include "tests/support/Crew.h"
#include "tests/support/Genisoimage.h"
#include "tests/support/ImageOfTree.h"
#include "tests/support/Libisofs.h"
#include "tests/support/LinkTimes.h"
#include "tests/support/Repeated.h"
#include "tests/support/TemporaryTree.h"
#include "tests/support/Xorriso.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace brimline {
namespace {

using testkit::CaseName;
using testkit::genisoimageSectors;
using testkit::imageOfTree;
using testkit::libisofsSectors;
using testkit::PrintTo;
using testkit::repeated;
using testkit::TemporaryTree;
using testkit::TopFolders;
using testkit::xorrisoSectors;

// --- Names as the written disc shows them (read back from images that xorriso wrote) ---

struct NameCase {
    const char* name;
    const char* entry;
    bool folder;
    const char* isoName;
};

const NameCase nameCases[] = {
    {"DotsBeforeTheExtension", "a.b.c.d", false, "A_B_C.D"},
    {"FolderKeepsAnExtension", "dir.with.dots", true, "DIR_WITH.DOT"},
    {"SpaceAndLongBase", "hello world.txt", false, "HELLO_WO.TXT"},
    {"LastExtensionOnly", "longfilename_abcdefgh.tar.gz", false, "LONGFILE.GZ"},
    {"NoExtensionKeepsTheDot", "noext", false, "NOEXT."},
    {"HiddenFileDotIsNoExtension", ".hidden", false, "_HIDDEN."},
    {"JapaneseCharactersEachOneUnderscore", "日本語.txt", false, "___.TXT"},
    {"PlainFolder", "Mixed", true, "MIXED"},
    {"HiddenFolderIsNoExtension", ".config", true, "_CONFIG"},
    {"LeadingDotBeforeAShortExtension", ".ab", true, ".AB"},
    {"HiddenFileWithShortExtension", ".a_f", false, ".A_F"},
    {"FolderWithTrailingDot", "name.", true, "NAME"},
    {"FolderWithDoubleDot", "..x", true, "_.X"},
    // Names longer than a word of eight bytes, with the last dot at every kind of place.
    {"LastDotInTheSecondWord", "abcdefg.hij.klmnopq", false, "ABCDEFG_.KLM"},
    {"LastDotEndsTheSecondWord", "abcdefghijklmno.p", false, "ABCDEFGH.P"},
    {"LastDotInTheThirdWord", "abcdefgh.ijklmnop.qr", false, "ABCDEFGH.QR"},
    {"OnlyDotInTheFirstWord", "x.abcdefghijklmnop", false, "X.ABC"},
    {"LongNameWithoutDots", "nodots_but_long_name_here", false, "NODOTS_B."},
    {"LongFolderWithDots", "folder_with.dots.in.sixteen", true, "FOLDER_W.SIX"},
};

class IsoNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(IsoNameTest, MatchesTheWrittenDisc) {
    const NameCase& row = GetParam();
    EXPECT_EQ(row.folder ? image::isoFolderName(row.entry) : image::isoFileName(row.entry),
              row.isoName);
}

INSTANTIATE_TEST_SUITE_P(Names, IsoNameTest, ::testing::ValuesIn(nameCases), CaseName());

// Folders sort their records by these names, held as two words.
TEST(IsoNameTest, OrdersAndComparesAsItsTextDoes) {
    const std::vector<std::string> texts{
        "A", "A.", "AB_", "AB.C", "ABCDEFG1", "ABCDEFGH",    "ABCDEFGH.TX", "ABCDEFGH.TXT",
        "_", "1.", "1_",  "Z",    "ABCDEFGH", "FOLDER_W.SIX"};
    for (const std::string& a : texts) {
        EXPECT_EQ(image::IsoName(a).text(), a);
        for (const std::string& b : texts) {
            EXPECT_EQ(image::IsoName(a) < image::IsoName(b), a < b) << a << " " << b;
            EXPECT_EQ(image::IsoName(a) == image::IsoName(b), a == b) << a << " " << b;
        }
    }
}

// The searches that read eight bytes at a time find what a search byte by byte finds, wherever
// the dots and differences fall among the words.
TEST(NameSearchTest, ReadsWordsAsBytesWouldBeRead) {
    for (std::size_t length = 0; length <= 26; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            std::string name(length, 'a');
            std::string other = name;
            if (at < length) {
                name[at] = '.';
                other[at] = '\xe6';
            }
            for (const std::string& text : {name, name + ".x" + name, "." + name}) {
                EXPECT_EQ(image::lastDotOf(text), std::string_view(text).rfind('.')) << text;
            }
            const std::size_t differ = at < length ? at : length;
            EXPECT_EQ(image::firstDifference(name, other), differ) << name;
            EXPECT_EQ(image::firstDifference(name, name + "b"), length) << name;
            EXPECT_EQ(image::firstDifference(name + "b", name), length) << name;
        }
    }
}

// A plain name mapped once gives each writer the ISO 9660 name it makes by mapping each byte
// itself, whatever the mapping left after the name, for names of every length about the cuts.
TEST(MappedNameTest, GivesEachWriterTheNameItMakesItself) {
    std::vector<std::string> names;
    for (const NameCase& row : nameCases) {
        names.emplace_back(row.entry);
    }
    for (std::size_t length = 1; length <= 70; ++length) {
        names.push_back(std::string(length, 'x'));
        names.push_back("a-b c." + std::string(length, 'e'));
        names.push_back(std::string(length, 'b') + ".Tx_9");
        names.push_back("." + std::string(length, 'h'));
    }
    int plainNames = 0;
    image::MappedNames mappedNames;
    for (const std::string& name : names) {
        // A longer name mapped before, in the storage kept, fills the bytes that follow it.
        mappedNames.clear();
        mappedNames.append(std::string(name.size() + image::mappedNameRoom, 'Q'));
        mappedNames.clear();
        if (!mappedNames.append(name)) {
            continue;
        }
        const image::MappedName mapped = mappedNames[0];
        ++plainNames;
        EXPECT_EQ(mapped.lastDot(), name.rfind('.')) << name;
        image::NameReader byItself;
        byItself.read(name);
        image::NameReader fromMapped;
        fromMapped.read(name, mapped);
        for (const bool folder : {false, true}) {
            for (const image::IsoLevel level : {image::IsoLevel::one, image::IsoLevel::two}) {
                const image::IsoName isoName = fromMapped.isoName(folder, level);
                // Compared whole: what follows the characters decides the order of names too.
                EXPECT_TRUE(isoName == byItself.isoName(folder, level))
                    << name << " as " << isoName.text();
            }
            std::string genisoimage;
            image::writeGenisoimageIsoName(name, folder, genisoimage, &mapped);
            EXPECT_EQ(genisoimage, image::genisoimageIsoName(name, folder)) << name;
        }
    }
    EXPECT_GT(plainNames, 280);
}

// A name is plain exactly when its key of the Joliet order is its bytes, wherever the byte that
// tells stands, in names read a byte, a word or a block at a time.
TEST(MappedNameTest, TellsPlainNamesAsTheJolietOrderDoes) {
    for (int byte = 1; byte < 256; ++byte) {
        for (const std::size_t length : {3U, 8U, 11U, 16U, 23U, 40U}) {
            for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
                std::string name(length, 'm');
                name[at] = static_cast<char>(byte);
                std::vector<char> mapped(length);
                std::size_t lastDot = 0;
                const bool plain = image::mapPlainName(name, mapped, lastDot);
                std::u16string key;
                image::appendJolietKey(name, key);
                EXPECT_EQ(plain, key == std::u16string(name.begin(), name.end()))
                    << byte << " at " << at;
                if (plain) {
                    EXPECT_EQ(std::string(mapped.data(), std::min<std::size_t>(length, 31)),
                              image::isoLevel2FolderName(name))
                        << byte << " at " << at;
                    EXPECT_EQ(lastDot, name.rfind('.')) << byte << " at " << at;
                }
            }
        }
    }
}

TEST(JolietNameTest, KeepsSixtyFourCharactersAndAShortExtension) {
    const std::string base(70, 'n');
    EXPECT_EQ(image::jolietFileName(base + ".txt"), std::u16string(61, u'n') + u".txt");
    EXPECT_EQ(image::jolietFolderName(base + ".txt"), std::u16string(64, u'n'));
    EXPECT_EQ(image::jolietFileName("日本語.txt"), u"日本語.txt");
    EXPECT_EQ(image::jolietFileName("a:b*c?.txt"), u"a_b_c_.txt");
}

// --- Whole trees against the size xorriso gives for the same disc ---

struct ImageCase {
    const char* name;
    void (*build)(TemporaryTree&);
};

const ImageCase imageCases[] = {
    {"EmptyFolder",
     [](TemporaryTree&) {
     }},
    {"ManyEntriesInOneFolder", // directory records spread over many sectors, never across one
     [](TemporaryTree& tree) {
         for (int i = 0; i < 3000; ++i) {
             tree.file("file_" + std::to_string(i) +
                           std::string(static_cast<std::size_t>(i % 41), 'x') + ".dat",
                       static_cast<std::uint64_t>(i * 7 % 5000));
         }
     }},
    {"LongAndJapaneseNames", // Joliet keeps 64 characters, Rock Ridge names continue elsewhere
     [](TemporaryTree& tree) {
         for (int i = 0; i < 60; ++i) {
             tree.file(repeated("長い名前の日本語ファイル", 1 + i % 6) + std::to_string(i) + ".txt",
                       10);
             tree.file(
                 ("n" + std::to_string(i) + "_" + std::string(250, 'a')).substr(0, 60 + i * 3), 1);
             tree.folder("dir_" + repeated("フォルダ", 1 + i % 20) + std::to_string(i));
         }
     }},
    {"ShortNameClashes", // hundreds of names that share one 8.3 name get numbers
     [](TemporaryTree& tree) {
         for (int i = 0; i < 250; ++i) {
             tree.file("longname_common_" + std::to_string(i) + ".txt", 100);
         }
         for (int i = 0; i < 30; ++i) {
             tree.folder("subfolder_name_" + std::to_string(i));
         }
         for (int i = 0; i < 20; ++i) {
             tree.file("case" + std::to_string(i) + ".TXT", 0);
             tree.file("CASE" + std::to_string(i) + ".txt", 0);
         }
     }},
    // Fourteen folder names that are one once cut take two-digit numbers in 64 characters: the
    // Joliet path table then fills its first sector to the byte, and a name one character
    // longer would take a second.
    {"RenamedFoldersFillTheJolietPathTable",
     [](TemporaryTree& tree) {
         for (char last = 'a'; last < 'a' + 14; ++last) {
             tree.folder(std::string(66, 'v') + last);
         }
         for (int i = 0; i < 10; ++i) {
             tree.folder("p" + std::to_string(i));
         }
     }},
    {"MoreThanEightLevels",
     [](TemporaryTree& tree) {
         std::string path = "deep";
         for (int i = 0; i < 14; ++i) {
             path += "/level" + std::to_string(i);
             tree.folder(path);
             tree.file(path + "/file.txt", 3000);
         }
     }},
    {"PathsTooLongForJoliet", // left out of the Joliet tree, kept in the others
     [](TemporaryTree& tree) {
         std::string path = "j";
         for (int i = 0; i < 12; ++i) {
             path += "/" + std::string(30, 'j') + std::to_string(i);
             tree.folder(path);
             tree.file(path + "/f" + std::string(40, 'k') + ".txt", 5);
         }
     }},
    {"EmptyFiles",
     [](TemporaryTree& tree) {
         for (int i = 0; i < 100; ++i) {
             tree.file("e" + std::to_string(i), 0);
         }
     }},
    {"SymbolicLinks", // targets of every length, split over continuation fields
     [](TemporaryTree& tree) {
         tree.symlink("target", "short");
         tree.symlink("../a/b/./c/" + std::string(100, 'x'), "medium");
         std::string longTarget;
         for (int i = 0; i < 20; ++i) {
             longTarget += (i > 0 ? "/comp" : "comp") + std::to_string(i) + std::string(20, 'y');
         }
         tree.symlink(longTarget, "long");
         tree.symlink(std::string(255, 'z') + "/" + std::string(252, 'w'), "hugeComponents");
         tree.symlink("/abs/path/", "absolute");
         tree.symlink(std::string(200, 'q'), std::string(200, 'L'));
     }},
    {"FifosAndSockets", // only in the Rock Ridge view
     [](TemporaryTree& tree) {
         for (int i = 0; i < 10; ++i) {
             tree.folder("z" + std::to_string(i));
         }
         tree.fifo("fifo");
         tree.socket("socket");
     }},
    {"HardLinksStoredOnce",
     [](TemporaryTree& tree) {
         tree.file("orig", 10000);
         tree.folder("sub");
         for (int i = 0; i < 5; ++i) {
             tree.hardLink("orig", "sub/link" + std::to_string(i));
         }
     }},
    {"FileLargerThanTwoGigabytes",
     [](TemporaryTree& tree) {
         tree.file("huge.bin", (std::uint64_t{1} << 31) + 12345);
     }},
    {"PathTablesOverSeveralSectors",
     [](TemporaryTree& tree) {
         for (int i = 0; i < 400; ++i) {
             tree.folder("folder_with_a_rather_long_name_" + std::to_string(1000 + i));
         }
     }},
    {"ContinuationAreasOverSeveralSectors", // 28 names of 250 bytes fill two sectors exactly
     [](TemporaryTree& tree) {
         for (int i = 0; i < 10; ++i) {
             tree.folder("zz" + std::to_string(i));
         }
         for (int i = 100; i < 128; ++i) {
             tree.file(std::to_string(i) + std::string(247, 'a'), 0);
         }
     }},
    {"MixedNamesOfEveryKind", // a fixed pseudo-random mix: what one rule alone would miss
     [](TemporaryTree& tree) {
         const std::vector<std::string> pieces{"a", "B",    "9",  "_", "-", " ",    ".",
                                               "~", "日本", "ｶﾅ", "é", "😀", "\xff", "x.y"};
         const std::vector<std::string> endings{"",  ".txt",  ".TXT",        ".tar.gz",
                                                ".", ".jpeg", ".verylongext"};
         std::uint32_t state = 12345;
         const auto next = [&](std::uint32_t below) {
             state = state * 1103515245U + 12345U;
             return (state >> 16U) % below;
         };
         for (int i = 0; i < 400; ++i) {
             std::string name = next(4) == 0 ? "." : "";
             const std::uint32_t length = 1 + next(next(2) == 0 ? 8 : 40);
             for (std::uint32_t c = 0; c < length; ++c) {
                 name += pieces[next(static_cast<std::uint32_t>(pieces.size()))];
             }
             name += endings[next(static_cast<std::uint32_t>(endings.size()))];
             name = name.substr(0, 200);
             const std::string folder = i % 3 == 0 ? "" : "sub" + std::to_string(i % 3) + "/";
             if (folder.empty() && next(5) == 0) {
                 tree.folder(name + std::to_string(i));
             } else {
                 tree.folder(folder.empty() ? "." : folder);
                 tree.file(folder + name + std::to_string(i), next(3000));
             }
         }
     }},
    // Few entries whose long names take their records over several sectors, where the order of
    // the records decides where the sectors break: upper case comes first in bytes but not once
    // names are made upper case. The lengths are chosen so that the other order takes another
    // sector in one writer's ISO 9660 tree: xorriso's, libisofs' and genisoimage's in turn.
    {"FewEntriesOverSeveralSectors",
     [](TemporaryTree& tree) {
         struct Lengths {
             const char* folder;
             int count;
             int shortest;
             int spread;
         };
         for (const Lengths& lengths :
              {Lengths{"x", 16, 93, 60}, Lengths{"l", 16, 63, 60}, Lengths{"g", 18, 60, 10}}) {
             tree.folder(lengths.folder);
             for (int i = 0; i < lengths.count; ++i) {
                 const char first = static_cast<char>((i % 2 == 0 ? 'a' : 'A') + (i * 5) % 7);
                 const auto length =
                     static_cast<std::size_t>(lengths.shortest + (i * 37) % lengths.spread);
                 tree.file(std::string(lengths.folder) + "/" + first + std::to_string(i) +
                               std::string(length, 'n'),
                           1);
             }
         }
     }},
    // Names of plain ASCII, whose Joliet names are their bytes, filling libisofs' Joliet
    // directory so that the order of three records decides whether it takes a third sector. The
    // dot libisofs by itself puts after "ab", a file's name without an extension, moves it after
    // "ab b.x" and "ab-b.x".
    {"PlainNamesThatADotReorders",
     [](TemporaryTree& tree) {
         for (int i = 0; i < 4; ++i) {
             tree.file("aa00" + std::to_string(i) + ".x", 1);
         }
         for (int i = 1000; i < 1032; ++i) {
             tree.file("aa" + std::to_string(i) + ".x", 1);
         }
         for (const char* name : {"ab", "ab b.x", "ab-b.x"}) {
             tree.file(name, 1);
         }
         for (int i = 1000; i < 1036; ++i) {
             tree.file("zz" + std::to_string(i) + ".x", 1);
         }
     }},
    // Two link targets in fields of the continuation area, the second too long for what is left
    // of its sector: xorriso reserves the rest of the sector, and starts the next only at the
    // field that would cross it, as if the area went on where it stood. The folders take the
    // directories past the sectors before the data.
    {"LinkFieldsContinuedPastASectorsEnd",
     [](TemporaryTree& tree) {
         for (int i = 0; i < 15; ++i) {
             tree.folder("z" + std::to_string(i));
         }
         tree.symlink(repeated(std::string(100, 'c') + "/", 9) + std::string(100, 'c'), "a");
         tree.symlink(repeated(std::string(50, 'd') + "/", 19) + std::string(50, 'd'), "b");
     }},
    // Sixty files of one Joliet name whose extension leaves no room: renamed with two digits, the
    // name keeps one character before them.
    {"JolietNamesOfLongExtensionsRenamed",
     [](TemporaryTree& tree) {
         for (int i = 0; i < 60; ++i) {
             tree.file("日本." + repeated("あ", 70) + std::to_string(i), 0);
         }
     }},
    // Two folders of one 8.3 name, renamed in xorriso's tree with their extension kept, and a
    // Rock Ridge name long enough that those four characters send part of it to the
    // continuation area.
    {"RenamedFoldersKeepTheirExtension",
     [](TemporaryTree& tree) {
         tree.folder("aaaaaaaa.eee");
         tree.folder("aaaaaaaa." + std::string(133, 'e'));
     }},
    // Records of 31-character names, several renamed, that fill libisofs' ISO 9660 directory
    // to within the six bytes by which its "." and ".." are longer than xorriso's: the next
    // record starts a second sector.
    {"DotRecordsOfRockRidgeVersion112",
     [](TemporaryTree& tree) {
         const std::string stem(30, 'a');
         for (const std::string& tail :
              {"." + std::string(27, 'e'), std::string(".x.y"), "." + std::string(32, 'e'),
               std::string("_1"), std::string("10"), std::string("b.c"), "." + std::string(37, 'e'),
               std::string("日"), std::string("15")}) {
             tree.file("d/" + stem + tail, 0);
         }
         tree.folder("d/" + stem + "-1");
     }},
};

class DiscImageTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(DiscImageTest, LayoutMatchesEachWriter) {
    TemporaryTree tree;
    GetParam().build(tree);
    const TopFolders top{{"Top", tree.root()}};
    EXPECT_EQ(imageOfTree(top), xorrisoSectors(top));
    EXPECT_EQ(imageOfTree(top, image::Writer::libisofs), libisofsSectors(top));
}

INSTANTIATE_TEST_SUITE_P(Trees, DiscImageTest, ::testing::ValuesIn(imageCases), CaseName());

TEST(DiscImageTest, SeveralTopFoldersShareOneRootAndTheirHardLinks) {
    TemporaryTree first;
    TemporaryTree second;
    first.file("shared", 50000);
    ASSERT_EQ(::link(first.path("shared").c_str(), second.path("again").c_str()), 0);
    second.folder("写真/2026");
    const TopFolders top{{"Photographs2026a", first.root()},
                         {"Photographs2026b", second.root()},
                         {"写真", second.path("写真")}};
    EXPECT_EQ(imageOfTree(top), xorrisoSectors(top));
}

// --- The walker's estimate, laid out in the same walks as the totals ---

std::optional<std::uint64_t> walkerSectors(const Crew& crew,
                                           const std::vector<std::string>& folders,
                                           image::Writer writer = image::Writer::xorriso) {
    FolderWalker walker = crew.walker();
    walker.layOutDiscImage();
    for (const std::string& folder : folders) {
        (void)walker.totalBytes(folder);
    }
    const std::optional<image::DiscImage> image = walker.discImage(writer);
    return image ? std::optional(image->sectors) : std::nullopt;
}

// The disc holds the folders that the walker measured: a watched folder given through a
// symbolic link is the folder it leads to (given the link, xorriso would store only the link).
TopFolders onTheDisc(const std::vector<std::string>& folders) {
    TopFolders top;
    for (const std::string& folder : folders) {
        top.emplace_back(DiscImageEstimate::topName(folder),
                         std::filesystem::canonical(folder).string());
    }
    return top;
}

// The walker's estimate for genisoimage against genisoimage itself: the same size, or, where it
// tells none, an image it does not write.
void expectGenisoimage(const Crew& crew, const std::vector<std::string>& folders) {
    FolderWalker walker = crew.walker();
    walker.layOutDiscImage();
    for (const std::string& folder : folders) {
        (void)walker.totalBytes(folder);
    }
    const image::DiscImage disc = walker.discImage(image::Writer::genisoimage).value();
    std::optional<std::uint64_t> told;
    try {
        told = genisoimageSectors(onTheDisc(folders));
    } catch (const std::runtime_error&) {
        EXPECT_FALSE(disc.writerStops.empty()) << crew.name << ": genisoimage tells no size";
        return;
    }
    EXPECT_EQ(disc.sectors, told) << crew.name;
}

using WalkerImageCase = std::tuple<ImageCase, Crew>;

class WalkerImageTest : public ::testing::TestWithParam<WalkerImageCase> {};

TEST_P(WalkerImageTest, EstimateMatchesEachWriter) {
    const auto& [row, crew] = GetParam();
    TemporaryTree tree;
    row.build(tree);
    EXPECT_EQ(walkerSectors(crew, {tree.root()}), xorrisoSectors(onTheDisc({tree.root()})));
    EXPECT_EQ(walkerSectors(crew, {tree.root()}, image::Writer::libisofs),
              libisofsSectors(onTheDisc({tree.root()})));
    expectGenisoimage(crew, {tree.root()});
}

INSTANTIATE_TEST_SUITE_P(Trees, WalkerImageTest,
                         ::testing::Combine(::testing::ValuesIn(imageCases),
                                            ::testing::ValuesIn(crews)),
                         [](const ::testing::TestParamInfo<WalkerImageCase>& row) {
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    std::to_string(std::get<1>(row.param).threads) + "Threads";
                         });

TEST(WalkerImageTest, SeveralFoldersMakeOneDiscAndShareTheirHardLinks) {
    TemporaryTree first;
    TemporaryTree second;
    TemporaryTree third;
    first.file("shared", 50000);
    ASSERT_EQ(::link(first.path("shared").c_str(), second.path("again").c_str()), 0);
    third.folder("写真/2026");
    third.file("写真/2026/photo.jpg", 123456);
    ASSERT_EQ(::link(first.path("shared").c_str(), third.path("写真/shared").c_str()), 0);
    const std::vector<std::string> folders{first.root(), second.root(), third.path("写真/")};
    for (const Crew& crew : crews) {
        EXPECT_EQ(walkerSectors(crew, folders), xorrisoSectors(onTheDisc(folders))) << crew.name;
        EXPECT_EQ(walkerSectors(crew, folders, image::Writer::libisofs),
                  libisofsSectors(onTheDisc(folders)))
            << crew.name;
        expectGenisoimage(crew, folders);
    }
}

// Watched folders that share files: the writer stores each file's data once, lays out every
// top-level folder's own folders, and merges a folder given twice under one name into one.
struct OverlapCase {
    const char* name;
    std::vector<std::string> folders; // relative to a tree of overlapping folders
};

const OverlapCase overlapCases[] = {
    {"SameFolderTwice", {"photos", "photos"}},
    {"FolderThenOneInside", {"photos", "photos/2026"}},
    {"FolderInsideThenItsHolder", {"photos/2026", "photos"}},
    {"ThreeLevelsInAnyOrder", {"photos/2026/summer", "photos", "photos/2026"}},
    {"SameFolderUnderAnotherName", {"photos", "alias"}},
    {"InsideThroughAnotherName", {"alias/2026", "photos"}},
    {"SideBySideWithSharedLinks", {"photos/2026", "photos/2025"}},
};

// Enough folders and names that the image's directories outgrow the sectors before the data,
// large files in every folder, and files of 2026 hard-linked from 2025 and from outside.
void buildOverlappingTree(TemporaryTree& tree) {
    for (const std::string year : {"2025", "2026"}) {
        tree.folder("photos/" + year + "/summer");
        for (int i = 0; i < 60; ++i) {
            tree.file("photos/" + year + "/summer/picture_" + std::to_string(i) +
                          "_with_a_long_name.jpg",
                      40000 + static_cast<std::uint64_t>(i) * 1000);
            tree.folder("photos/" + year + "/folder_number_" + std::to_string(i));
        }
    }
    tree.file("photos/readme.txt", 3000);
    for (int i = 0; i < 5; ++i) {
        tree.hardLink("photos/2026/summer/picture_" + std::to_string(i) + "_with_a_long_name.jpg",
                      "photos/2025/again_" + std::to_string(i) + ".jpg");
        tree.hardLink("photos/2026/summer/picture_" + std::to_string(i) + "_with_a_long_name.jpg",
                      "elsewhere_" + std::to_string(i) + ".jpg");
    }
    tree.symlink("photos", "alias");
}

class OverlapImageTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapImageTest, EstimateMatchesXorriso) {
    TemporaryTree tree;
    buildOverlappingTree(tree);
    std::vector<std::string> folders;
    for (const std::string& folder : GetParam().folders) {
        folders.push_back(tree.path(folder));
    }
    const std::uint64_t expected = xorrisoSectors(onTheDisc(folders));
    for (const Crew& crew : crews) {
        EXPECT_EQ(walkerSectors(crew, folders), expected) << crew.name;
        expectGenisoimage(crew, folders);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, OverlapImageTest, ::testing::ValuesIn(overlapCases), CaseName());

// A directory record tells a file's size in 32 bits: xorriso refuses a file of 4 GiB and writes
// no image; a byte less is written as any file.
TEST(WalkerImageTest, AFileOfFourGibibytesMakesTheImageUnwritable) {
    constexpr std::uint64_t fourGibibytes = std::uint64_t{1} << 32U;
    TemporaryTree fits;
    fits.file("largest.bin", fourGibibytes - 1);
    TemporaryTree tooLarge;
    tooLarge.file("small.bin", 10);
    tooLarge.folder("inner");
    tooLarge.file("inner/huge.bin", fourGibibytes);
    for (const Crew& crew : crews) {
        FolderWalker walker = crew.walker();
        walker.layOutDiscImage();
        (void)walker.totalBytes(fits.root());
        EXPECT_FALSE(walker.discImage()->tooLargeFile) << crew.name;
        EXPECT_EQ(walker.discImage()->sectors, xorrisoSectors(onTheDisc({fits.root()})));
        (void)walker.totalBytes(tooLarge.root());
        EXPECT_TRUE(walker.discImage()->tooLargeFile) << crew.name;
        // libisofs at level 3, as Xfburn asks for it, writes the file in sections.
        EXPECT_FALSE(walker.discImage(image::Writer::libisofs)->tooLargeFile) << crew.name;
    }
    EXPECT_THROW((void)xorrisoSectors(onTheDisc({fits.root(), tooLarge.root()})),
                 std::runtime_error);
}

// libisofs also refuses a link whose target has a component of more than 255 bytes, however
// short the whole target: xorriso stops there and Xfburn leaves the link out.
TEST(WalkerImageTest, ALinkTargetWithAComponentOver255BytesStopsXorriso) {
    struct Row {
        std::string target;
        bool refused;
    };
    const Row rows[] = {
        {repeated("a", 255), false},
        {repeated("a", 256), true},
        {"../" + repeated("b", 255) + "/c", false},
        {"/" + repeated("b", 256) + "/c", true},
        {"./" + repeated("d", 100) + "/" + repeated("e", 300), true},
    };
    for (const Row& row : rows) {
        TemporaryTree tree;
        tree.file("f", 1);
        tree.symlink(row.target, "l");
        const TopFolders top = onTheDisc({tree.root()});
        const std::size_t bytes = row.target.size();
        if (row.refused) {
            EXPECT_THROW((void)xorrisoSectors(top), std::runtime_error) << bytes;
        }
        for (const Crew& crew : crews) {
            FolderWalker walker = crew.walker();
            walker.layOutDiscImage();
            (void)walker.totalBytes(tree.root());
            const image::DiscImage xorriso = walker.discImage().value();
            EXPECT_EQ(xorriso.stopKind,
                      row.refused ? image::StopKind::linkTargetTooLong : image::StopKind::none)
                << crew.name << ", " << bytes;
            if (!row.refused) {
                EXPECT_EQ(xorriso.sectors, xorrisoSectors(top)) << crew.name << ", " << bytes;
            }
            EXPECT_EQ(walker.discImage(image::Writer::libisofs)->sectors, libisofsSectors(top))
                << crew.name << ", " << bytes;
        }
    }
}

// libisofs reads a link's target of at most 1,023 bytes: xorriso stops at the first longer one
// on the disc and writes no image, and Xfburn leaves each such link out and writes the rest.
// (genisoimage does not finish on such targets: it is left out here.)
TEST(WalkerImageTest, ALinkTargetOf1024BytesStopsXorrisoAndStaysOutOfXfburns) {
    TemporaryTree longest;
    longest.file("f", 1);
    longest.symlink(repeated("./", 511) + "f", "toAFile");
    longest.symlink(repeated("n/", 511) + "n", "nowhere");
    for (const Crew& crew : crews) {
        EXPECT_EQ(walkerSectors(crew, {longest.root()}),
                  xorrisoSectors(onTheDisc({longest.root()})))
            << crew.name;
        EXPECT_EQ(walkerSectors(crew, {longest.root()}, image::Writer::libisofs),
                  libisofsSectors(onTheDisc({longest.root()})))
            << crew.name;
    }
    TemporaryTree tree;
    tree.file("f", 1);
    const std::string target = repeated("./", 510) + "../f"; // 1,024 bytes, to a file
    for (const std::string link : {"b/first", "a-z/first", "a/z2", "a/z1"}) {
        tree.folder(link.substr(0, link.find('/')));
        tree.symlink(target, link);
    }
    const std::vector<std::string> folders{tree.root()};
    EXPECT_THROW((void)xorrisoSectors(onTheDisc(folders)), std::runtime_error);
    for (const Crew& crew : crews) {
        FolderWalker walker = crew.walker();
        walker.layOutDiscImage();
        (void)walker.totalBytes(tree.root());
        const image::DiscImage xorriso = walker.discImage().value();
        EXPECT_EQ(xorriso.stopKind, image::StopKind::linkTargetTooLong) << crew.name;
        EXPECT_EQ(xorriso.writerStops, "/" + DiscImageEstimate::topName(tree.root()) + "/a/z1")
            << crew.name;
        const image::DiscImage xfburn = walker.discImage(image::Writer::libisofs).value();
        EXPECT_EQ(xfburn.stopKind, image::StopKind::none) << crew.name;
        EXPECT_EQ(xfburn.sectors, libisofsSectors(onTheDisc(folders))) << crew.name;
    }
}

// genisoimage never finishes on some symbolic links of long targets: the estimate names the first
// on the disc, whichever thread walked it, where genisoimage takes milliseconds without them.
TEST(WalkerImageTest, ALinkGenisoimageNeverFinishesOnTakesThePlaceOfTheSize) {
    const std::string hangs = repeated("c", 250) + "/" + repeated("c", 145) + "/cccccc";
    const std::string nearMiss = repeated("c", 250) + "/" + repeated("c", 144) + "/cccccc";
    TemporaryTree tree;
    for (const char* folder : {"a/z", "b", "c/d/e"}) {
        tree.file(std::string(folder) + "/f.txt", 3000);
        tree.symlink(nearMiss, std::string(folder) + "/near");
    }
    const TopFolders top = onTheDisc({tree.root()});
    const std::string topName = top[0].first;
    for (const Crew& crew : crews) {
        FolderWalker walker = crew.walker();
        walker.layOutDiscImage();
        (void)walker.totalBytes(tree.root());
        EXPECT_EQ(walker.discImage(image::Writer::genisoimage)->sectors, genisoimageSectors(top))
            << crew.name;
    }
    tree.symlink(hangs, "c/d/e/l");
    tree.symlink(hangs, "b/l");
    EXPECT_FALSE(testkit::genisoimageFinishes(top));
    for (const Crew& crew : crews) {
        FolderWalker walker = crew.walker();
        walker.layOutDiscImage();
        (void)walker.totalBytes(tree.root());
        const image::DiscImage disc = walker.discImage(image::Writer::genisoimage).value();
        EXPECT_EQ(disc.stopKind, image::StopKind::writerHangs) << crew.name;
        EXPECT_EQ(disc.writerStops, "/" + topName + "/b/l") << crew.name;
    }
}

// The walker gives genisoimage's layout the own times of each link with a long target, read after
// the target: reading it makes an access time older than the link's change now, as genisoimage
// then finds it. Watched folders of one name, read again and joined, carry them too.
TEST(WalkerImageTest, ALinksOwnTimesDecideWhetherGenisoimageFinishes) {
    struct LinkTimes {
        const char* name;
        testkit::Stamp landsOn;
        testkit::LocalTime modified;
        testkit::LocalTime accessed;
    };
    const LinkTimes rows[] = {
        {"ModifiedSecondZero",
         testkit::Stamp::modified,
         {2026, 6, 15, 13, 37, 0},
         {2027, 6, 15, 13, 37, 41}},
        {"ModifiedSecondFortyOne",
         testkit::Stamp::modified,
         {2026, 6, 15, 13, 37, 41},
         {2027, 6, 15, 13, 37, 41}},
        {"AccessedSecondZeroBeforeTheChange",
         testkit::Stamp::accessed,
         {2020, 6, 15, 13, 37, 41},
         {2020, 6, 15, 13, 37, 0}},
    };
    const testkit::ZoneSetting zone("UTC0");
    for (const LinkTimes& row : rows) {
        TemporaryTree tree;
        tree.file("one/Top/sub/other.txt", 10);
        tree.file("two/Top/else.txt", 10);
        tree.symlink(testkit::targetLandingOn(row.landsOn, 5), "one/Top/sub/l");
        testkit::setLinkTimes(tree.path("one/Top/sub/l"), testkit::secondsAt(row.modified),
                              testkit::secondsAt(row.accessed));
        for (const std::vector<std::string>& folders :
             {std::vector{tree.path("one/Top")},
              std::vector{tree.path("one/Top"), tree.path("two/Top")}}) {
            for (const Crew& crew : crews) {
                FolderWalker walker = crew.walker();
                walker.layOutDiscImage();
                for (const std::string& folder : folders) {
                    (void)walker.totalBytes(folder);
                }
                const image::DiscImage disc = walker.discImage(image::Writer::genisoimage).value();
                const std::string where = std::string(row.name) + ", " +
                                          std::to_string(folders.size()) + " folders, " + crew.name;
                const bool finishes = testkit::genisoimageFinishes(onTheDisc(folders));
                EXPECT_EQ(disc.stopKind == image::StopKind::writerHangs, !finishes) << where;
                if (finishes) {
                    EXPECT_EQ(disc.sectors, genisoimageSectors(onTheDisc(folders))) << where;
                }
            }
        }
    }
}

TEST(WalkerImageTest, AMeasurementThatFailsOrStopsEarlyLeavesNoEstimate) {
    TemporaryTree tree;
    tree.file("big", 10000);
    FolderWalker failing = crews[0].walker();
    failing.layOutDiscImage();
    (void)failing.totalBytes(tree.root());
    EXPECT_THROW((void)failing.totalBytes(tree.path("missing")), WalkFailure);
    EXPECT_EQ(failing.discImage(), std::nullopt);

    FolderWalker stopped = crews[0].walker();
    stopped.layOutDiscImage();
    (void)stopped.totalBytes(tree.root(), 5000);
    EXPECT_EQ(stopped.discImage(), std::nullopt);
}

TEST(WalkerImageTest, AWalkerThatLaysOutNoImageTellsNone) {
    TemporaryTree tree;
    FolderWalker walker = crews[0].walker();
    EXPECT_EQ(walker.totalBytes(tree.root()), 0U);
    EXPECT_EQ(walker.discImage(), std::nullopt);
}

} // namespace
} // namespace brimline
