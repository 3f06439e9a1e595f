#include "tests/support/BraseroTrees.h"

#include "tests/support/Repeated.h"

#include <string>

namespace brimline::testkit {

namespace {

const TreeRow braseroRows[] = {
    {"HiddenFilesAtSeveralDepths", // left out below the watched folder, data and records
     [](TemporaryTree& tree) {
         std::string path = "a";
         for (int depth = 0; depth < 4; ++depth) {
             tree.file(path + "/.hidden" + std::to_string(depth), 5000 + depth);
             tree.file(path + "/shown" + std::to_string(depth) + ".txt", 3000);
             path += "/level" + std::to_string(depth);
         }
         tree.file(".profile", 700);
         tree.file("visible", 10);
         // Enough hidden names to fill directory sectors of their own.
         for (int i = 0; i < 150; ++i) {
             tree.file("a/level0/.settings-of-a-program-" + std::to_string(i), 0);
         }
     }},
    {"HiddenFoldersWithAllBelow", // a project's .git: the folder and everything in it go
     [](TemporaryTree& tree) {
         for (int i = 0; i < 40; ++i) {
             tree.file(".git/objects/" + std::to_string(i) + "/object" + std::to_string(i),
                       static_cast<std::uint64_t>(i) * 900);
         }
         tree.file(".git/HEAD", 23);
         tree.file("src/.cache/built.o", 90000);
         tree.file("src/main.cpp", 4000);
         tree.folder("src/.empty");
     }},
    {"HardLinksWhereNamesOrFoldersAreLeftOut", // data counts only for a link it keeps
     [](TemporaryTree& tree) {
         const std::string deep = "d2/d3/d4/d5/d6";
         tree.file(deep + "/both-deep", 300000);
         tree.hardLink(deep + "/both-deep", deep + "/also-deep");
         tree.file(deep + "/one-deep", 200000);
         tree.hardLink(deep + "/one-deep", "d2/kept-link");
         tree.file(".hidden-only", 150000);
         tree.hardLink(".hidden-only", ".hidden-too");
         tree.file(".hidden-and-shown", 120000);
         tree.hardLink(".hidden-and-shown", "shown");
         tree.file(".git/objects/ab/pack", 90000);
         tree.hardLink(".git/objects/ab/pack", ".git/objects/ab/pack-link");
     }},
    {"LinksThatLeadNowhere",
     [](TemporaryTree& tree) {
         tree.file("kept.txt", 100);
         tree.symlink("missing", "broken");
         tree.folder("sub");
         tree.symlink("../nowhere/at/all", "sub/broken2");
         tree.symlink("missing", ".hiddenBroken");
     }},
    {"LinksToFilesInside", // each becomes the file; its data is stored once
     [](TemporaryTree& tree) {
         tree.file("data/big.bin", 300000);
         tree.symlink("data/big.bin", "alias.bin");
         tree.folder("other");
         tree.symlink("../data/big.bin", "other/again.bin");
         tree.file("data/.secret", 50000);
         tree.symlink("data/.secret", "revealed"); // the hidden file's data, through the link
     }},
    {"LinksToLinks", // one link resolved: a link to a link stays a link, with no data
     [](TemporaryTree& tree) {
         tree.file(".cache/blob", 300000);
         tree.symlink("blob", ".cache/current");
         tree.symlink(".cache/current", "latest"); // a link "latest -> blob" on the disc
         tree.folder("bin");
         tree.symlink("../.cache/current", "bin/again");
         tree.symlink("../latest", "bin/twice"); // a link to a link to a link
         tree.file(".config/python3.11", 200000);
         tree.symlink("python3.11", ".config/python3");
         tree.symlink("../.config/python3", "bin/python"); // as in a virtual environment
     }},
    {"LinksToFoldersInsideAreLoops", // dropped: inside the watched folder, or holding it
     [](TemporaryTree& tree) {
         tree.file("photos/2026/a.jpg", 20000);
         tree.folder("shortcut");
         tree.symlink("../photos", "shortcut/photos");
         tree.symlink(".", "self");
         tree.symlink("..", "parent");
         tree.symlink("photos/2026", "latest");
     }},
    {"ChecksumOfNamesOfEveryKind", // each line holds the file's path on the disc
     [](TemporaryTree& tree) {
         tree.file("写真/二〇二六年/夏休み.jpg", 1000);
         tree.file("with space/and, comma.txt", 10);
         tree.file(std::string(200, 'n') + ".txt", 10);
         tree.file("caf\xE9.txt", 10);
         tree.file("empty", 0);
         tree.fifo("pipe");
         // A byte more or less in each line moves the checksum file by sectors.
         for (int i = 0; i < 3000; ++i) {
             tree.file("many/file" + std::to_string(i) + ".dat", 0);
         }
     }},
    {"NamesOverSixtyFourBytes", // the question closed, no Joliet tree at all
     [](TemporaryTree& tree) {
         tree.file(std::string(70, 'a') + ".txt", 100);
         tree.file(std::string(70, 'a') + "b.txt", 100);
         tree.file(repeated("日本語の長い名前", 3) + ".txt", 100);
         tree.folder(repeated("フォルダ", 6));
     }},
    {"SixLevelsDeep", // the folder six levels down, and all below it, is left out
     [](TemporaryTree& tree) {
         std::string path;
         for (int level = 2; level <= 9; ++level) {
             path += (path.empty() ? "" : "/") + std::string("level") + std::to_string(level);
             tree.file(path + "/file.txt", 2500);
         }
         tree.folder("b/c/d/e");
     }},
    // A backslash fails as a pattern: the folder six levels down is taken whole after all.
    {"FifoOfALongNameTakenWhole", // its name goes on in a continuation area
     [](TemporaryTree& tree) {
         tree.folder(R"(x=y\z/a/d/a/a/c/d/d/d/a/d/d/d)");
         tree.fifo(R"(x=y\z/a/d/a/a/c/d/d/d/a/d/d/d/)" + repeated("〜語字ー語漢写日日う。", 4));
     }},
    {"FifoOfALongNameKept",
     [](TemporaryTree& tree) {
         tree.folder("a");
         tree.fifo("a/" + repeated("〜語字ー語漢写日日う。", 4));
     }},
    {"TakenWholePastEightLevels", // moved to the root, twice along the chain
     [](TemporaryTree& tree) {
         std::string path = R"(deep\one)";
         for (int level = 2; level <= 20; ++level) {
             path += "/" + std::string(level % 3 == 0 ? 30 : 2, static_cast<char>('a' + level));
             tree.file(path + "/file" + std::to_string(level), 100);
         }
         tree.folder(R"(deep\one/bb/other/c/d/e/f/g/h/i)");
     }},
    {"PatternNamesBelowFoldersLeftOut", // gone with the hidden or deep folder above them
     [](TemporaryTree& tree) {
         tree.file(R"(.h/d/m\q/d/d/file)", 3000);
         tree.file(R"(a/b/c/d/_/d/x\y/d/file)", 5000);
         tree.file(R"(a/b/c/d/_/d/x\y/d/e/f/g/h/file)", 7000);
     }},
    // A link that leads nowhere below a name that fails as a pattern is added as a link: one whose
    // target holds a name of 255 bytes is kept, one of 256 libisofs adds through an uninitialised
    // pointer, and Brasero aborts.
    {"LinkOfATargetNameOf255BytesBelowAPatternName",
     [](TemporaryTree& tree) {
         tree.file("kept.txt", 100);
         tree.folder(R"(x\y)");
         tree.symlink(std::string(255, 'n'), R"(x\y/link)");
     }},
    {"LinkOfATargetNameOf256BytesBelowAPatternName",
     [](TemporaryTree& tree) {
         tree.file("kept.txt", 100);
         tree.folder("x[y]/z");
         tree.symlink("../" + std::string(256, 'n') + "/file", "x[y]/z/link");
         tree.symlink(std::string(256, 'n'), "elsewhere"); // left out: it leads nowhere
     }},
    {"ManyFoldersPastEightLevels", // each leaves a record that points to it, and adds one to the
                                   // root
     [](TemporaryTree& tree) {
         for (int i = 0; i < 60; ++i) {
             tree.file(R"(deep\one/a/b/c/d/e/sub)" + std::to_string(100 + i) + "/file", 10);
         }
     }},
};

// Names longer than 64 bytes, which Brasero asks about; answered "Rename", they are cut.
std::string longName(const std::string& start, std::size_t bytes) {
    std::string name = start;
    while (name.size() < bytes) {
        name += static_cast<char>('a' + name.size() % 26);
    }
    return name;
}

// Three bytes a character: 64 bytes end one byte into the 22nd.
std::string japaneseName(int characters) {
    const std::string kana[] = {"あ", "い", "う", "え", "お", "か", "き"};
    std::string name;
    for (int i = 0; i < characters; ++i) {
        name += kana[i % 7];
    }
    return name;
}

const TreeRow renamedRows[] = {
    {"LongAsciiNames", // cut to their first 64 bytes, checksum lines with them
     [](TemporaryTree& tree) {
         tree.file("docs/" + longName("report-", 65), 1000);
         tree.file("docs/" + longName("minutes-", 200), 2000);
         tree.file("docs/" + longName("notes-", 64), 3000); // not renamed
         tree.file("docs/short.txt", 10);
         // Enough of them that the bytes cut off fill sectors of their own.
         for (int i = 0; i < 40; ++i) {
             tree.file("many/" + longName(std::to_string(i) + "-", 100 + i * 3), 10);
         }
     }},
    {"LongJapaneseNamesCutMidCharacter", // 64 bytes end inside a character: not UTF-8 then
     [](TemporaryTree& tree) {
         tree.file("写真/" + japaneseName(22) + ".jpg", 4000);
         tree.file("写真/" + japaneseName(30), 5000);
         tree.file("写真/" + japaneseName(25) + "の記録.txt", 6000);
         tree.folder("写真/" + japaneseName(23));
         for (int i = 0; i < 30; ++i) {
             tree.file("多く/" + std::to_string(i) + japaneseName(40 + i), 10);
         }
     }},
    {"ExtensionsOfEachLength", // kept with their dot from two bytes to four
     [](TemporaryTree& tree) {
         for (const char* extension :
              {"", ".", ".a", ".ab", ".abc", ".abcd", ".abcde", ".tar.gz", ".a.b"}) {
             for (int i = 0; i < 4; ++i) {
                 tree.file(longName(std::to_string(i) + extension + "-", 150) + extension, 100);
             }
         }
     }},
    {"NamesCutAlike", // equal in their first 64 bytes: numbered, two digits from the tenth
     [](TemporaryTree& tree) {
         const std::string stem = longName("same-", 160);
         for (int i = 0; i < 12; ++i) {
             tree.file("a/" + stem + "-" + std::to_string(i) + ".txt", 100);
             tree.file("b/" + stem + "-" + std::to_string(i), 100);
         }
         tree.folder("c/" + stem + "-folder");
         tree.file("c/" + stem + "-file", 100);
     }},
    {"JapaneseNamesCutAlike", // the numbered ones end on a whole character
     [](TemporaryTree& tree) {
         for (int i = 0; i < 3; ++i) {
             tree.file(japaneseName(22) + "-" + std::to_string(i), 100);
         }
     }},
    {"JapaneseFolderCutDeep", // a folder of mixed widths, its name cut inside a character
     [](TemporaryTree& tree) {
         tree.folder("fYAsEsDuhSYHm4c4H#M3YJa/*''67&WKpQMSDXRaFXjE5OW[9sTLgSFQoVYqFGsh/"
                     "　あ語字あｶ漢字日あアー日本字う語ー語あ語本真い日う日　アあ〜写日アｶーア日"
                     "真語漢語ｶ漢ー語写写語　ｶ真語ー写あ");
     }},
    {"LongFolderOfShortNames", // the folder renamed, the paths below it shorter
     [](TemporaryTree& tree) {
         const std::string folder = longName("folder-", 250);
         for (int i = 0; i < 60; ++i) {
             tree.file(folder + "/sub/file" + std::to_string(i) + ".dat", 500);
         }
         tree.file(folder + "/.hidden-" + longName("h", 80), 10);
     }},
    {"LongNamesThatFailAsPatterns", // libisofs cannot leave them out: they stay beside
     [](TemporaryTree& tree) {
         for (int i = 0; i < 20; ++i) {
             tree.file("p/" + longName(std::to_string(i) + "-back\\slash-", 90), 100);
         }
         tree.file("p/" + longName("bracket-[ab]-", 80) + ".txt", 100);
     }},
    {"LongNameInsideALongFolder", // grafted at a path whose folder is not on the disc
     [](TemporaryTree& tree) {
         tree.file(longName("outer-", 70) + "/inner/" + longName("inner-", 70), 10);
     }},
    {"LinkInsideALongFolder", // the link's target grafted there too
     [](TemporaryTree& tree) {
         tree.file("target.txt", 100);
         tree.folder(longName("outer-", 70));
         tree.symlink("../target.txt", longName("outer-", 70) + "/link");
     }},
    {"LongFoldersThatFailAsPatterns", // each stays, what is grafted below it with it, beside a
                                      // copy of it as it is under the new name
     [](TemporaryTree& tree) {
         const std::string outer = longName("outer-[x]-", 90);
         tree.file(outer + "/data.bin", 5000);
         tree.file(outer + "/.hidden", 3000);
         tree.file("target.txt", 100);
         tree.symlink("../target.txt", outer + "/link");
         tree.file(outer + "/" + longName("inner-file-", 80), 10);
         tree.file(outer + "/" + longName("inner-folder-", 75) + "/deeper.txt", 20);
         tree.file(longName("plain-back\\slash-", 70) + "/sub/file.txt", 30);
         // Grafted over in the folder that stays, a file keeps its data in the copy.
         const std::string taken = outer + "/" + longName("taken-", 64);
         tree.file(taken, 2047);
         tree.file(taken + "0", 10);
     }},
    {"RenamedOverAName", // a name cut to one the folder holds takes its place, data and all
     [](TemporaryTree& tree) {
         const std::string name = longName("taken-", 64);
         tree.file("f/" + name, 9000);
         tree.file("f/" + name + "-longer", 10);
         tree.file("g/" + name + ".txt", 9000);
         tree.file("g/" + longName("taken-", 70) + ".txt", 10);
     }},
    {"FoldersCutAndNumberedAlike", // the second's number makes the first's cut name again: the
                                   // first is grafted over, a name it renames with it
     [](TemporaryTree& tree) {
         const std::string stem = longName("alike-", 63) + "2";
         for (const char* last : {"2", "3"}) {
             tree.file(stem + last + "/" + longName("inside-", 70) + ".txt", 3000);
             tree.file(stem + last + "/short.txt", 2049);
         }
     }},
    {"NumberedOverACutName", // "…58" and the 32nd's number make the 2nd's name again: files are
                             // grafted before folders, the later of a name stays
     [](TemporaryTree& tree) {
         const std::string stem = longName("numbered-", 62) + "32";
         for (int i = 0; i < 33; ++i) {
             const std::string name = "n/" + stem + "-" + std::to_string(i);
             if (i % 4 == 1) {
                 // Renamed below a folder grafted over, the name goes with it.
                 tree.file(name + "/" + longName("inside-", 70) + ".txt", 3000);
             } else {
                 tree.file(name, 2049);
             }
         }
     }},
};

} // namespace

std::span<const TreeRow> braseroTrees() {
    return braseroRows;
}

std::span<const TreeRow> braseroRenamedTrees() {
    return renamedRows;
}

} // namespace brimline::testkit
