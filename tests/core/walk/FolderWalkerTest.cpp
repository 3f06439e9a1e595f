/*
 * Tests FolderWalker::totalBytes on trees built by TemporaryTree, whose fileBytes() counts the
 * bytes written and serves as the expected sum. Most tests run once per crew in crews. Trees
 * include flat, nested, very wide, ten-thousand-level deep, links of every kind, special files and
 * byte-string names. Paths that are no folder must throw WalkFailure. Folders made unreadable are
 * measured by a child process that has dropped its privileges, and one test removes entries while
 * a walk runs.
 */
#include "core/walk/FolderWalker.h"

#include "core/WalkerSizeProvider.h"
#include "core/walk/WalkFailure.h"
#include "tests/support/CaseName.h"
#include "tests/support/Crew.h"
#include "tests/support/ProcessTools.h"
#include "tests/support/TemporaryTree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace brimline {
namespace {

using testkit::CaseName;
using testkit::PrintTo;
using testkit::TemporaryTree;

// Defaults to the first crew, so tests that do not loop over crews still name one walker setup.
std::uint64_t measure(const std::string& folder, const Crew& crew = crews[0]) {
    return crew.walker().totalBytes(folder);
}

// --- Sums on trees whose file sizes the builder counted itself ---

struct TreeCase {
    const char* name;
    void (*build)(TemporaryTree&);
};

// Each build only adds entries; the expected total is read back from tree.fileBytes() afterwards,
// so no case states its own number.
const TreeCase treeCases[] = {
    {"EmptyFolder",
     [](TemporaryTree&) {
     }},
    {"FlatFiles",
     [](TemporaryTree& tree) {
         tree.file("empty", 0);
         tree.file("one", 1);
         tree.file("page", 4096);
         tree.file("odd", 12345);
     }},
    {"NestedLevelsAndEmptyFolders",
     [](TemporaryTree& tree) {
         tree.folder("a/b/c/d");
         tree.folder("empty/also-empty");
         tree.file("top", 10);
         tree.file("a/one", 100);
         tree.file("a/b/two", 1000);
         tree.file("a/b/c/d/three", 10000);
     }},
    {"ManyFilesInOneFolder", // more entries than one directory read returns
     [](TemporaryTree& tree) {
         tree.folder("many");
         for (int i = 0; i < 3000; ++i) {
             // 3000 files sized i % 700, so sizes run 0 to 699 and some files are empty.
             tree.file("many/a-rather-long-file-name-number-" + std::to_string(i), i % 700);
         }
     }},
    {"WideFolder",
     [](TemporaryTree& tree) {
         for (int i = 0; i < 300; ++i) {
             const std::string folder = "wide" + std::to_string(i);
             tree.folder(folder + "/inner");
             // Sizes 0 to 299 give an expected sum of 299 * 300 / 2 = 44850 bytes.
             tree.file(folder + "/inner/f", i);
         }
     }},
    {"SymbolicLinksAddNothing",
     [](TemporaryTree& tree) {
         tree.file("real", 500);
         tree.folder("sub");
         tree.symlink("real", "toFile");
         tree.symlink("sub", "toFolder");
         // A small folder of the system's own (Debian's essential base-files): the program's
         // walker lays out Brasero's disc too, which copies the folder a link leads to, and a copy
         // of all /usr under ThreadSanitizer spent more than the stall bound in one folder's
         // layout, with no call of the walk's in between.
         tree.symlink("/usr/share/base-files", "toSystemFolder");
         tree.symlink("missing", "dangling");
         // Links to the folder itself, to its parent and to each other form cycles; following any
         // of them would never end or would count the same files again.
         tree.symlink(".", "sub/loopToItself");
         tree.symlink("..", "sub/loopToParent");
         tree.symlink("sub/cycleB", "sub/cycleA");
         tree.symlink("sub/cycleA", "sub/cycleB");
     }},
    {"HardLinksCountAtEveryPlace",
     [](TemporaryTree& tree) {
         tree.folder("sub/deeper");
         tree.file("original", 1000);
         tree.hardLink("original", "sub/again");
         tree.hardLink("original", "sub/deeper/third");
     }},
    {"SpecialFilesAddNothing",
     [](TemporaryTree& tree) {
         tree.file("plain", 7);
         tree.fifo("pipe");
         tree.socket("socket");
     }},
    {"NamesAreByteStrings",
     [](TemporaryTree& tree) {
         tree.file("latin1-\xe9t\xe9", 11);
         tree.file("broken-\xff\xfe", 13);
         tree.file("new\nline", 17);
         tree.folder("folder\nwith\nnewlines/\x80\x81");
         tree.file("folder\nwith\nnewlines/\x80\x81/\x01\x02\x7f", 19);
         tree.file("-starts-with-dash", 23);
         tree.file(std::string(255, 'x'), 29);
         tree.file("日本語の名前", 31);
     }},
    {"SparseFilesAroundTwoGigabytes",
     [](TemporaryTree& tree) {
         // Together 2,147,483,647 + 2,147,483,648 = 4,294,967,295 bytes, which is past any signed
         // 32-bit size.
         tree.file("largest-shown", 2'147'483'647);
         tree.file("one-more", 2'147'483'648);
     }},
};

class WalkerSums : public ::testing::TestWithParam<TreeCase> {};

TEST_P(WalkerSums, TotalIsTheSumOfTheRegularFiles) {
    TemporaryTree tree;
    GetParam().build(tree);
    for (const Crew& crew : crews) {
        SCOPED_TRACE(crew.name);
        // The provider's double must equal the integer sum exactly; every total here stays far
        // below 2^53, where doubles hold integers exactly.
        EXPECT_EQ(measure(tree.root(), crew), tree.fileBytes());
        EXPECT_EQ(WalkerSizeProvider(crew.walker()).sizeOfFolder(tree.root()),
                  static_cast<double>(tree.fileBytes()));
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, WalkerSums, ::testing::ValuesIn(treeCases), CaseName());

TEST(FolderWalker, MeasuredFolderReachedThroughSymbolicLinkIsMeasured) {
    TemporaryTree tree;
    tree.folder("real/sub");
    tree.file("real/sub/f", 4321);
    tree.symlink("real", "link");
    // Only the measured path itself is followed when it is a link; links met below it add nothing,
    // as SymbolicLinksAddNothing expects.
    EXPECT_EQ(measure(tree.path("link")), 4321U);
}

// --- Deep trees ---

struct ChainCase {
    const char* name;
    bool sideFolders;
};

class WalkerDepth : public ::testing::TestWithParam<ChainCase> {};

TEST_P(WalkerDepth, TenThousandLevelsAreMeasured) {
    TemporaryTree tree;
    tree.file("top", 5);
    // The expected sum again comes from fileBytes, so it includes the 5 bytes of "top" plus
    // whatever the chain adds.
    tree.chain("", 10'000, 3, GetParam().sideFolders);
    for (const Crew& crew : crews) {
        SCOPED_TRACE(crew.name);
        EXPECT_EQ(measure(tree.root(), crew), tree.fileBytes());
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, WalkerDepth,
                         ::testing::Values(ChainCase{"Chain", false},
                                           ChainCase{"ChainWithSideFolders", true}),
                         CaseName());

// --- Folders that cannot be measured ---

struct MissingCase {
    const char* name;
    std::string (*path)(const TemporaryTree&);
};

const MissingCase missingCases[] = {
    {"MissingFolder",
     [](const TemporaryTree& tree) {
         return tree.path("missing");
     }},
    {"FileGivenAsFolder",
     [](const TemporaryTree& tree) {
         return tree.path("plain");
     }},
    {"LinkToFile",
     [](const TemporaryTree& tree) {
         return tree.path("linkToPlain");
     }},
    {"DanglingLink",
     [](const TemporaryTree& tree) {
         return tree.path("dangling");
     }},
    {"EmptyText",
     [](const TemporaryTree&) {
         // An empty path names no folder, so the walker must throw rather than fall back to some
         // default folder.
         return std::string();
     }},
    {"NulByteInside",
     [](const TemporaryTree& tree) {
         // The three-character constructor keeps the NUL. Passed as a C string, the path would
         // stop at the NUL and name the root, so measuring it would wrongly succeed.
         return tree.root() + std::string("\0/x", 3);
     }},
};

class WalkerRefuses : public ::testing::TestWithParam<MissingCase> {};

TEST_P(WalkerRefuses, NoFolderIsAFailure) {
    TemporaryTree tree;
    tree.file("plain", 10);
    tree.symlink("plain", "linkToPlain");
    tree.symlink("missing", "dangling");
    EXPECT_THROW((void)measure(GetParam().path(tree)), WalkFailure);
}

INSTANTIATE_TEST_SUITE_P(Paths, WalkerRefuses, ::testing::ValuesIn(missingCases), CaseName());

// --- Unreadable folders, measured by an unprivileged child: root reads everything ---

std::string measureUnprivileged(const std::string& folder, const Crew& crew) {
    // The result crosses the process boundary as text. A number means success, "failure: " means
    // WalkFailure, and the privilege message matches neither, so the test fails visibly.
    return runInChild([&] {
        if (!dropPrivileges()) {
            return std::string("child: cannot drop privileges");
        }
        try {
            return std::to_string(measure(folder, crew));
        } catch (const WalkFailure& failure) {
            return std::string("failure: ") + failure.what();
        }
    });
}

void buildReadableTree(TemporaryTree& tree) {
    tree.folder("a/sub");
    tree.folder("b/c/d");
    tree.folder("b/c/e");
    tree.file("a/file", 1);
    tree.file("a/sub/file", 2);
    tree.file("b/file", 3);
    tree.file("b/c/d/file", 4);
    tree.file("b/c/e/file", 5);
}

TEST(FolderWalker, ReadableTreeIsMeasuredWithoutPrivileges) {
    TemporaryTree tree;
    buildReadableTree(tree);
    for (const Crew& crew : crews) {
        SCOPED_TRACE(crew.name);
        // Shows that the child without privileges reads the unchanged tree in full, so a failure
        // in WalkerUnreadable comes from the changed mode alone.
        EXPECT_EQ(measureUnprivileged(tree.root(), crew), std::to_string(tree.fileBytes()));
    }
}

struct UnreadableCase {
    const char* name;
    const char* folder;
    mode_t mode;
};

class WalkerUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(WalkerUnreadable, FolderThatCannotBeReadFailsTheMeasurement) {
    TemporaryTree tree;
    buildReadableTree(tree);
    tree.setMode(GetParam().folder, GetParam().mode);
    for (const Crew& crew : crews) {
        SCOPED_TRACE(crew.name);
        // rfind with position 0 returns 0 only when the text begins with "failure: ", so a plain
        // number or the privilege message fails the check.
        EXPECT_EQ(measureUnprivileged(tree.root(), crew).rfind("failure: ", 0), 0U);
    }
}

// The empty folder name is the root itself. Mode 0644 allows listing "a" but not entering it, so
// its entries cannot be examined. Mode 0311 allows entering "b/c" but not reading its list.
INSTANTIATE_TEST_SUITE_P(Modes, WalkerUnreadable,
                         ::testing::Values(UnreadableCase{"MeasuredFolderItself", "", 0},
                                           UnreadableCase{"FolderBelow", "a", 0},
                                           UnreadableCase{"DeepFolderAmongSiblings", "b/c/d", 0},
                                           UnreadableCase{"ListableButEntriesCannotBeExamined", "a",
                                                          0644},
                                           UnreadableCase{"EnterableButNotListable", "b/c", 0311}),
                         CaseName());

// --- Entries that vanish while the walk runs ---

constexpr int churnFiles = 1000;
// Every 25th file also gets a folder holding a 1-byte file "x", 40 folders in all. Each round
// therefore adds 1000 + 40 = 1040 bytes.
constexpr int churnFolderEvery = 25;

std::string churnFile(int i) {
    return "churn/file-with-a-long-name-" + std::to_string(i);
}

std::string churnFolder(int i) {
    return "churn/folder" + std::to_string(i);
}

void fillChurn(TemporaryTree& tree) {
    tree.folder("churn");
    for (int i = 0; i < churnFiles; ++i) {
        tree.file(churnFile(i), 1);
        if (i % churnFolderEvery == 0) {
            tree.folder(churnFolder(i));
            tree.file(churnFolder(i) + "/x", 1);
        }
    }
}

// Removes "x" before its folder so that rmdir finds the folder empty; results of unlink and rmdir
// are not checked.
void emptyChurn(const TemporaryTree& tree) {
    for (int i = 0; i < churnFiles; ++i) {
        ::unlink(tree.path(churnFile(i)).c_str());
        if (i % churnFolderEvery == 0) {
            ::unlink(tree.path(churnFolder(i) + "/x").c_str());
            ::rmdir(tree.path(churnFolder(i)).c_str());
        }
    }
}

// Files and folders are removed while the walk runs, so that entries are listed and then gone
// before they are examined or opened. No entry is created meanwhile: a name that is removed and
// made again while its folder is listed may be listed twice, as with any reader of folders.
TEST(FolderWalker, EntriesVanishingDuringTheWalkAreSkipped) {
    TemporaryTree tree;
    tree.folder("stable/sub");
    tree.file("stable/a", 1000);
    tree.file("stable/sub/b", 2000);
    // The stable files are never removed, so every walk must count at least their 3000 bytes.
    const std::uint64_t stableBytes = tree.fileBytes();
    for (int round = 0; round < 40; ++round) {
        const std::uint64_t before = tree.fileBytes();
        fillChurn(tree);
        // fileBytes keeps growing across rounds because removals are not subtracted. Only this
        // round's growth, 1040 bytes, is added to the stable part, so the bound is 3000 + 1040 =
        // 4040.
        const std::uint64_t mostBytes = stableBytes + tree.fileBytes() - before;
        std::thread remover([&] { emptyChurn(tree); });
        // Rounds cycle through the crews, so each setup meets the race several times over 40
        // rounds.
        const Crew& crew = crews[round % std::size(crews)];
        std::uint64_t total = 0;
        // A vanished entry must be skipped, not reported as a failure, whichever moment the
        // remover reaches it.
        EXPECT_NO_THROW(total = measure(tree.root(), crew)) << "round " << round;
        remover.join();
        // Any value between the two bounds is valid, because how many churn files the walk sees
        // depends on timing.
        ASSERT_GE(total, stableBytes);
        ASSERT_LE(total, mostBytes);
    }
}

} // namespace
} // namespace brimline
