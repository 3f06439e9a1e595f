/*
 * Runs isWithin against a table of path and folder pairs, each as its own case named through
 * CaseName, and checks that driveHolding picks the longest mount point holding a path.
 */
#include "platform/DriveCatalog.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace brimline {
namespace {

using testkit::CaseName;
using testkit::PrintTo;

struct WithinCase {
    const char* name;
    const char* path;
    const char* folder;
    bool within;
};

// The cases sit on folder boundaries: "/media/usb2" shares a prefix with "/media/usb" but is not
// within it, "/" holds every absolute path, and a relative path is within nothing.
const WithinCase withinCases[] = {
    {.name = "TheFolderItself", .path = "/media/usb", .folder = "/media/usb", .within = true},
    {.name = "BelowTheFolder", .path = "/media/usb/photos", .folder = "/media/usb", .within = true},
    {.name = "SharedPrefixOnly", .path = "/media/usb2", .folder = "/media/usb", .within = false},
    {.name = "AboveTheFolder", .path = "/media", .folder = "/media/usb", .within = false},
    {.name = "EverythingIsBelowTheRoot", .path = "/media/usb", .folder = "/", .within = true},
    {.name = "TheRootItself", .path = "/", .folder = "/", .within = true},
    {.name = "ARelativePathIsNowhere", .path = "media", .folder = "/", .within = false},
};

class IsWithin : public ::testing::TestWithParam<WithinCase> {};

TEST_P(IsWithin, ComparesAtFolderBoundaries) {
    EXPECT_EQ(isWithin(GetParam().path, GetParam().folder), GetParam().within);
}

INSTANTIATE_TEST_SUITE_P(Paths, IsWithin, ::testing::ValuesIn(withinCases), CaseName());

// "/media/usb/photos" is held by both "/" and "/media/usb", and the longer one wins. The results
// are compared by address, so driveHolding returns a pointer into the vector it was given, or
// nullptr for a relative path.
TEST(DriveHolding, TheLongestMountPointThatHoldsThePathWins) {
    const std::vector<Drive> drives{{"/", ""}, {"/media/usb", "USB"}, {"/media/usb2", ""}};
    EXPECT_EQ(driveHolding(drives, "/media/usb/photos"), &drives[1]);
    EXPECT_EQ(driveHolding(drives, "/media/usb2"), &drives[2]);
    EXPECT_EQ(driveHolding(drives, "/home"), &drives[0]);
    EXPECT_EQ(driveHolding(drives, "home"), nullptr);
}

} // namespace
} // namespace brimline
