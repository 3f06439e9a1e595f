/*
 * Checks isDriveRoot against a list of drives: a path is a drive's root when it names the same
 * place as a listed mount point, however it is spelled, and not when it names a folder on, beside
 * or above one. A temporary tree with two folders and two symbolic links gives every spelling a
 * real place to resolve to, and each row joins the tree's root, a slash and its relative part.
 */
#include "platform/DriveCatalog.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryTree.h"

#include <gtest/gtest.h>
#include <string>

namespace brimline {
namespace {

using testkit::TemporaryTree;

struct RootSpelling {
    std::string name;
    std::string relative; // below the tree; "usb" is the drive's mount point
    bool root;
    friend void PrintTo(const RootSpelling& row, std::ostream* out) { *out << row.name; }
};

class DriveRootTest : public ::testing::TestWithParam<RootSpelling> {
protected:
    DriveRootTest() {
        m_tree.folder("usb/sub");
        m_tree.folder("usb2");
        // The links point at absolute paths, so "link" names the drive itself and "sublink" a
        // folder on it.
        m_tree.symlink(m_tree.path("usb"), "link");
        m_tree.symlink(m_tree.path("usb/sub"), "sublink");
    }

    TemporaryTree m_tree;
};

// However a listed drive's mount point is spelled, it is its root; a folder on it is not.
TEST_P(DriveRootTest, EverySpellingOfAMountPointIsItsRoot) {
    // The root file system is listed too, yet theTreeAbove must stay false: lying inside some
    // drive is not being its root.
    const std::vector<Drive> drives{{"/", ""}, {m_tree.path("usb"), "USB"}};
    EXPECT_EQ(isDriveRoot(drives, m_tree.root() + "/" + GetParam().relative), GetParam().root);
}

// upFromALinkedFolder expects the link to be followed before ".." applies: sublink is usb/sub,
// whose parent is the drive, while collapsing the text alone would give the tree itself.
INSTANTIATE_TEST_SUITE_P(Spellings, DriveRootTest,
                         ::testing::Values(RootSpelling{"asListed", "usb", true},
                                           RootSpelling{"trailingSlash", "usb/", true},
                                           RootSpelling{"trailingSlashes", "usb///", true},
                                           RootSpelling{"repeatedSlashes", "/usb", true},
                                           RootSpelling{"dotInside", "./usb/.", true},
                                           RootSpelling{"upAgain", "usb/sub/..", true},
                                           RootSpelling{"throughALink", "link", true},
                                           RootSpelling{"upFromALinkedFolder", "sublink/..", true},
                                           RootSpelling{"folderOnTheDrive", "usb/sub", false},
                                           RootSpelling{"folderThroughALink", "link/sub/", false},
                                           RootSpelling{"besideTheDrive", "usb2", false},
                                           RootSpelling{"missingFolder", "usb/gone", false},
                                           RootSpelling{"theTreeAbove", "usb/..", false}),
                         testkit::CaseName());

TEST(DriveRootSpellingTest, TheRootFileSystemInAnySpellingAndNoRelativePath) {
    const std::vector<Drive> drives{{"/", ""}};
    EXPECT_TRUE(isDriveRoot(drives, "/"));
    EXPECT_TRUE(isDriveRoot(drives, "//"));
    EXPECT_TRUE(isDriveRoot(drives, "/proc/.."));
    EXPECT_FALSE(isDriveRoot(drives, "/proc"));
    EXPECT_FALSE(isDriveRoot(drives, "."));
    EXPECT_FALSE(isDriveRoot(drives, ""));
}

} // namespace
} // namespace brimline
