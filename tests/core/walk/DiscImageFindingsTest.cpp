#include "core/image/DiscImage.h"
#include "core/walk/DiscImageEstimate.h"
#include "core/walk/FolderWalker.h"
#include "tests/support/CaseName.h"
#include "tests/support/Crew.h"
#include "tests/support/Libisofs.h"
#include "tests/support/Repeated.h"
#include "tests/support/TemporaryTree.h"
#include "tests/support/WrittenImages.h"
#include "tests/support/Xorriso.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace brimline {
namespace {

using testkit::CaseName;
using testkit::FindingsRow;
using testkit::libisofsSectors;
using testkit::PrintTo;
using testkit::repeated;
using testkit::SizedFiles;
using testkit::TemporaryTree;
using testkit::TopFolders;

// --- What the writer changes, against the images the writers write of the same folders ---

// Watched folders of one name, which the walk joins as the writer joins them.
const FindingsRow joinedFolderRows[] = {
    {"TwoFoldersOfOneName",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("a/same/fa.bin");
         file("a/same/both.txt");
         file("a/same/sub/x");
         file("b/same/fb.bin");
         file("b/same/both.txt");
         file("b/same/sub/y");
     },
     {"a/same", "b/same"}},
    {"ThreeFoldersOfOneNameBesideAnother",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         for (const char* top : {"a", "b", "c"}) {
             file(std::string(top) + "/same/" + top + ".bin");
             file(std::string(top) + "/same/all.txt");
         }
     },
     {"a/same", "b/same", "c/same"}},
    {"AFileThenAFolderOfItsName",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("a/same/x");
         file("b/same/x/inside");
         tree.folder("other");
     },
     {"a/same", "other", "b/same"}},
    // genisoimage keeps the file's or the link's record and writes the folder, with what the third
    // watched folder joins into it, beside; the tables it writes do not match.
    {"FilesAndLinksThenFoldersOfTheirNames",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("a/same/x");
         tree.symlink("target", "a/same/l");
         file("a/same/sub/deep");
         file("b/same/x/inner");
         file("b/same/x/below/more");
         file("b/same/l/inside");
         file("b/same/sub/deep/y");
         file("c/same/x/third");
         file("c/same/x/below/again");
     },
     {"a/same", "b/same", "c/same"}},
    // The file's record, four bytes longer than the folder's, ends the first sector of /same.
    {"AFileThenAFolderOfItsNameAtTheEndOfASector",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         for (int i = 10; i < 23; ++i) {
             file("a/same/f" + std::to_string(i));
         }
         file("a/same/" + repeated("q", 85));
         file("a/same/x");
         file("b/same/x/inside");
     },
     {"a/same", "b/same"}},
    {"AFolderThenAFileOfItsName",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("a/same/x/inside");
         file("b/same/x");
     },
     {"a/same", "b/same"}},
    {"OneFolderTwice",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("a/same/x");
     },
     {"a/same", "a/same"}},
};

// The folders of watched folders where an earlier one of the same name holds a file, link or
// special file of their name and none holds a folder of it, as paths on the disc.
std::vector<std::string> foldersOverEntries(const TemporaryTree& tree,
                                            const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    for (std::size_t later = 0; later < folders.size(); ++later) {
        const fs::path folder = tree.path(folders[later]);
        const std::string name = DiscImageEstimate::topName(folders[later]);
        const auto earlierHolds = [&](const fs::path& relative, bool asFolder) {
            return std::any_of(folders.begin(), folders.begin() + static_cast<long>(later),
                               [&](const std::string& earlier) {
                                   const fs::file_status there =
                                       fs::symlink_status(fs::path(tree.path(earlier)) / relative);
                                   return DiscImageEstimate::topName(earlier) == name &&
                                          fs::exists(there) && fs::is_directory(there) == asFolder;
                               });
        };
        for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
            const fs::path relative = fs::relative(it->path(), folder);
            if (it->is_directory() && !it->is_symlink() && earlierHolds(relative, false) &&
                !earlierHolds(relative, true)) {
                paths.push_back('/' + name + '/' + relative.string());
            }
        }
    }
    return paths;
}

// The rows of one watched folder, then those of watched folders joined.
std::vector<FindingsRow> findingsRows() {
    const std::span<const FindingsRow> oneFolder = testkit::oneFolderFindingsRows();
    std::vector<FindingsRow> rows(oneFolder.begin(), oneFolder.end());
    rows.insert(rows.end(), std::begin(joinedFolderRows), std::end(joinedFolderRows));
    return rows;
}

class DiscImageFindingsTest : public ::testing::TestWithParam<FindingsRow> {};

TEST_P(DiscImageFindingsTest, EqualWhatXorrisoWrites) {
    const FindingsRow& row = GetParam();
    TemporaryTree tree;
    row.build(tree);
    TopFolders top;
    for (const std::string& folder : row.folders) {
        top.emplace_back(DiscImageEstimate::topName(folder), tree.path(folder));
    }
    const testkit::WrittenImages written(top);
    for (const Crew& crew : crews) {
        FolderWalker walker = crew.walker();
        walker.layOutDiscImage();
        for (const auto& [name, folder] : top) {
            (void)walker.totalBytes(folder);
        }
        written.expectTheSame(walker.discImages().value(),
                              testkit::findingOf(foldersOverEntries(tree, row.folders)), crew.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, DiscImageFindingsTest, ::testing::ValuesIn(findingsRows()),
                         CaseName());

// The writer stops at a folder that a later watched folder of its name holds as a file.
TEST(DiscImageFindingsTest, TheWriterStopsWhereAFileMeetsAFolderOfItsName) {
    TemporaryTree tree;
    tree.file("a/same/x/inside", 1);
    tree.file("b/same/x", 2);
    FolderWalker walker = crews[0].walker();
    walker.layOutDiscImage();
    (void)walker.totalBytes(tree.path("a/same"));
    (void)walker.totalBytes(tree.path("b/same"));
    EXPECT_EQ(walker.discImage()->writerStops, "/same/x");
    const testkit::XorrisoWrite written = testkit::xorrisoWrite(
        {{"same", tree.path("a/same")}, {"same", tree.path("b/same")}}, tree.path("disc.iso"));
    EXPECT_FALSE(written.written);
    EXPECT_NE(std::find(written.messages.begin(), written.messages.end(),
                        "xorriso : FAILURE : While grafting '/same/x' : file object exists and "
                        "may not be overwritten"),
              written.messages.end());
}

// Xfburn keeps the first folder of a name alone: a file of several links counts once among the
// folders it keeps, and not at all when only a folder it refuses holds it.
TEST(DiscImageFindingsTest, XfburnCountsTheLinkedFilesOfTheFoldersItKeeps) {
    TemporaryTree tree;
    tree.file("a/same/shared", 5000);
    tree.folder("b/same");
    tree.folder("other");
    tree.hardLink("a/same/shared", "b/same/shared-again");
    tree.file("b/same/only", 7000);
    tree.hardLink("b/same/only", "b/same/only-again");
    tree.file("b/same/also-in-other", 9000);
    tree.hardLink("b/same/also-in-other", "other/linked");
    const TopFolders top{{"same", tree.path("a/same")},
                         {"same", tree.path("b/same")},
                         {"other", tree.path("other")}};
    for (const Crew& crew : crews) {
        FolderWalker walker = crew.walker();
        walker.layOutDiscImage();
        for (const auto& [name, folder] : top) {
            (void)walker.totalBytes(folder);
        }
        const image::DiscImage xfburn = walker.discImage(image::Writer::libisofs).value();
        EXPECT_EQ(xfburn.sectors, libisofsSectors(top)) << crew.name;
        EXPECT_EQ(xfburn.refusedFolders, std::vector{tree.path("b/same")}) << crew.name;
        EXPECT_EQ(walker.discImage()->sectors, testkit::xorrisoSectors(top)) << crew.name;
    }
}

} // namespace
} // namespace brimline
