#include "tests/support/ImageTrees.h"

#include "tests/support/Repeated.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brimline::testkit {

namespace {

const TreeRow trees[] = {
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
    {"MoreThanEightLevels", // K3b then asks genisoimage not to relocate deep folders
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
    {"FifosAndSockets", // libisofs: only in the Rock Ridge view; genisoimage: in both trees
     [](TemporaryTree& tree) {
         for (int i = 0; i < 10; ++i) {
             tree.folder("z" + std::to_string(i));
         }
         tree.fifo("fifo");
         tree.socket("socket");
     }},
    {"HardLinksStoredOnce", // by xorriso and libisofs; genisoimage writes them each time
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

} // namespace

std::span<const TreeRow> imageTrees() {
    return trees;
}

} // namespace brimline::testkit
