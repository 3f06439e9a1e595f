#include "tests/support/AdversarialTree.h"
#include "tests/support/ListedFolder.h"
#include "tests/support/TemporaryTree.h"
#include "tests/support/WriterComparison.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace brimline {
namespace {

using testkit::adversarialTree;
using testkit::TemporaryTree;
using testkit::TreeDescription;
using testkit::TreeEntry;

// --- The trees themselves ---

// What a made tree holds, path by path: the kind, the size of a file, the target of a link,
// and which paths share their file.
std::map<std::string, std::string> contentsOf(const std::string& root) {
    std::map<std::string, std::string> contents;
    std::map<ino_t, std::string> firstPathOfFile;
    std::vector<std::string> folders{""};
    while (!folders.empty()) {
        const std::string folder = folders.back();
        folders.pop_back();
        for (const testkit::ListedEntry& entry : testkit::listFolder(root + folder)) {
            const std::string path = folder + "/" + entry.name;
            std::string& what = contents[path];
            what = std::to_string(static_cast<int>(entry.kind));
            if (entry.kind == image::EntryKind::folder) {
                folders.push_back(path);
            } else if (entry.kind == image::EntryKind::file) {
                const auto [first, _] = firstPathOfFile.emplace(entry.status.st_ino, path);
                what += " " + std::to_string(entry.status.st_size) + " " + first->second;
            } else if (entry.kind == image::EntryKind::link) {
                what += " " + entry.target;
            }
        }
    }
    return contents;
}

constexpr std::uint64_t madeSeeds[] = {1, 2, 3, 5, 8, 13, 21, 34};

TEST(AdversarialTreeTest, OneSeedAlwaysGivesOneTree) {
    for (const std::uint64_t seed : madeSeeds) {
        EXPECT_EQ(adversarialTree(seed), adversarialTree(seed)) << seed;
        EXPECT_NE(adversarialTree(seed), adversarialTree(seed + 1)) << seed;
    }
}

// The script of a tree, run by bash in an empty folder, makes what the tree's description makes,
// whatever bytes its names and targets hold.
TEST(AdversarialTreeTest, ItsScriptMakesTheSameTree) {
    for (const std::uint64_t seed : {1, 5, 21}) {
        const TreeDescription description = adversarialTree(seed);
        TemporaryTree made;
        testkit::buildTree(description, made);
        TemporaryTree scripted;
        const std::string script = scripted.path("make.sh");
        std::ofstream(script) << testkit::shellScript(description);
        ASSERT_EQ(std::system(("cd '" + scripted.root() + "' && bash make.sh").c_str()), 0) << seed;
        std::remove(script.c_str());
        EXPECT_EQ(contentsOf(scripted.root()), contentsOf(made.root())) << seed;
    }
}

std::string lastNameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

std::size_t characterCount(const std::string& name) {
    return static_cast<std::size_t>(std::count_if(name.begin(), name.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    }));
}

std::size_t countOf(const TreeDescription& tree, TreeEntry::Kind kind) {
    return static_cast<std::size_t>(
        std::count_if(tree.entries.begin(), tree.entries.end(),
                      [&](const TreeEntry& entry) { return entry.kind == kind; }));
}

// The first seed from 1 whose tree holds what is looked for, in at least two watched folders.
std::uint64_t firstSeedWith(const testkit::TreeTest& holds) {
    std::uint64_t seed = 1;
    while (!holds(adversarialTree(seed)) || adversarialTree(seed).watched.size() < 2) {
        ++seed;
    }
    return seed;
}

// Shrinking keeps what is looked for and leaves out what it does not need: of a tree looked at
// for a file of a name longer than 100 bytes, one watched folder and one such file remain, its
// name shortened as far as the test allows, every other name to one character.
TEST(AdversarialTreeTest, ShrinkingKeepsOnlyWhatTheTestNeeds) {
    const testkit::TreeTest longFileName = [](const TreeDescription& tree) {
        return std::any_of(tree.entries.begin(), tree.entries.end(), [](const TreeEntry& entry) {
            return entry.kind == TreeEntry::Kind::file && lastNameOf(entry.path).size() > 100;
        });
    };
    const TreeDescription shrunk =
        testkit::shrunkTree(adversarialTree(firstSeedWith(longFileName)), longFileName);
    EXPECT_TRUE(longFileName(shrunk));
    EXPECT_EQ(shrunk.watched.size(), 1U);
    EXPECT_EQ(countOf(shrunk, TreeEntry::Kind::folder) + 1, shrunk.entries.size());
    for (const TreeEntry& entry : shrunk.entries) {
        const std::string name = lastNameOf(entry.path);
        EXPECT_LE(entry.kind == TreeEntry::Kind::file ? name.size() : characterCount(name),
                  entry.kind == TreeEntry::Kind::file ? 201U : 1U)
            << entry.path;
        EXPECT_EQ(entry.size, 0U) << entry.path;
    }
}

// A file and its hard link shrink together: the link follows the file's shortened names, and
// the shrunk tree still makes.
TEST(AdversarialTreeTest, ShrinkingCarriesHardLinksAlong) {
    const testkit::TreeTest madeWithAHardLink = [](const TreeDescription& tree) {
        if (countOf(tree, TreeEntry::Kind::hardLink) == 0) {
            return false;
        }
        TemporaryTree made;
        try {
            testkit::buildTree(tree, made);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    };
    const TreeDescription shrunk =
        testkit::shrunkTree(adversarialTree(firstSeedWith(madeWithAHardLink)), madeWithAHardLink);
    EXPECT_EQ(countOf(shrunk, TreeEntry::Kind::hardLink), 1U);
    EXPECT_EQ(countOf(shrunk, TreeEntry::Kind::file), 1U);
    for (const TreeEntry& entry : shrunk.entries) {
        EXPECT_EQ(characterCount(lastNameOf(entry.path)), 1U) << entry.path;
    }
}

// --- The estimate against each writer ---

// Watched folders and names that hold quotes, spaces, stars, equals signs and backslashes reach
// every writer as they are: each writes an image, of the size that the estimate says.
TEST(WriterOracleTest, NamesThatAShellOrAGraftPointReadsApartReachTheWriters) {
    TreeDescription tree;
    tree.watched = {"w0/it's", "w1/x=y\\z", "w2/a b*"};
    for (const std::string& watched : tree.watched) {
        tree.entries.push_back({TreeEntry::Kind::folder, watched, 0, {}});
        tree.entries.push_back({TreeEntry::Kind::file, watched + "/'=\\* $x", 3000, {}});
    }
    for (const testkit::WriterVerdict& verdict : testkit::compareWriters(tree, 0)) {
        EXPECT_TRUE(verdict.written.has_value()) << testkit::writerName(verdict.writer);
        EXPECT_TRUE(verdict.agree()) << testkit::writerName(verdict.writer);
    }
}

// Trees that the estimate and every writer agree on, and last a few where writers part from
// it today: the second watched folder of one name that libisofs refuses as Xfburn adds it
// (seeds 5 and 11), and names with characters beyond UCS-2 that genisoimage writes (44, 66).
// No seed here makes genisoimage loop over a link: each such tree would wait out its time
// limit. The sanitizers' builds, several times slower, run the first few.
constexpr std::uint64_t agreedSeeds[] = {1,  2,  6,  8,  9,  13, 14, 17, 18, 19, 21, 23,
                                         25, 28, 29, 31, 32, 33, 34, 36, 37, 38, 40, 43,
                                         45, 47, 48, 50, 51, 52, 54, 56, 5,  11, 44, 66};
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t agreedSeedCount = 6;
#else
constexpr std::size_t agreedSeedCount = std::size(agreedSeeds);
#endif

class DiscImageDifferentialTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(DiscImageDifferentialTest, EachWriterWritesWhatTheEstimateSays) {
    const testkit::DifferentialCase result = testkit::differentialCase(GetParam());
    for (const testkit::WriterVerdict& verdict : result.verdicts) {
        EXPECT_TRUE(verdict.agree()) << testkit::writerName(verdict.writer);
    }
    for (const std::string& report : result.reports) {
        ADD_FAILURE() << report;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DiscImageDifferentialTest,
                         ::testing::ValuesIn(agreedSeeds, agreedSeeds + agreedSeedCount),
                         [](const ::testing::TestParamInfo<std::uint64_t>& row) {
                             return "Seed" + std::to_string(row.param);
                         });

} // namespace
} // namespace brimline
