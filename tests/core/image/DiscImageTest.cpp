/*
 * Checks the sizes laid out without the walker against what each writer gives: the parameterised
 * test pairs every tree of imageTrees with every writer, and one plain test joins three top
 * folders from two trees sharing a hard link, expecting each writer's entry in imageOfTree's
 * result, found by placeOf, to equal that writer's oracle.
 */
#include "core/image/DiscImage.h"

#include "tests/support/ImageOfTree.h"
#include "tests/support/ImageTrees.h"
#include "tests/support/TemporaryTree.h"
#include "tests/support/WriterOracle.h"
#include "tests/support/WriterTreeTest.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace brimline {
namespace {

using testkit::imageOfTree;
using testkit::TemporaryTree;
using testkit::TopFolders;

// --- Whole trees laid out without the walker, against the size each writer gives ---

class DiscImageTest : public testkit::WriterTreeTest {};

TEST_P(DiscImageTest, LayoutMatchesTheWriter) {
    expectTheWritersImage();
}

INSTANTIATE_TEST_SUITE_P(Trees, DiscImageTest,
                         ::testing::Combine(::testing::ValuesIn(testkit::imageTrees()),
                                            ::testing::ValuesIn(image::writers)),
                         testkit::WriterRowName());

TEST(DiscImageTest, SeveralTopFoldersShareOneRootAndTheirHardLinks) {
    TemporaryTree first;
    TemporaryTree second;
    first.file("shared", 50000);
    // A failed link ends the test at once, since the later checks assume the two trees share one
    // file.
    ASSERT_EQ(::link(first.path("shared").c_str(), second.path("again").c_str()), 0);
    second.folder("写真/2026");
    // This third top folder also lies inside the second tree, so its contents are reached twice.
    const TopFolders top{{"Photographs2026a", first.root()},
                         {"Photographs2026b", second.root()},
                         {"写真", second.path("写真")}};
    const image::DiscImages images = imageOfTree(top);
    for (const image::Writer writer : image::writers) {
        const testkit::WriterOracle& oracle = testkit::oracleOf(writer);
        EXPECT_EQ(images[image::placeOf(writer)].sectors, oracle.sectors(top)) << oracle.name;
    }
}

} // namespace
} // namespace brimline
