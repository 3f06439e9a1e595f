/*
 * Feeds MountTable::parse text laid out as the kernel's mountinfo lines, with labels keyed by
 * source device and a folder check, and checks which mount points come back as drives and with
 * what labels. It then checks driveHolding, which picks the drive whose mount point holds a path.
 * The expected drives are sorted by mount point, not in line order.
 */
#include "platform/MountTable.h"

#include "platform/DriveCatalog.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace brimline {
namespace {

// Each line gives the mount's ids, device numbers, root within its file system, mount point and
// options, then optional tags, a lone dash, the type, the source and its options; the
// backslash-040 in the photos line is an escaped space, expected back as a plain space.
constexpr std::string_view mountInfo =
    "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
    "22 27 0:21 / /sys rw,relatime - sysfs sysfs rw\n"
    "23 27 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw,mode=755\n"
    "27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "28 27 0:25 / /run/user/1000 rw - tmpfs tmpfs rw\n"
    "29 27 8:17 / /media/ann/MY\\040PHOTOS rw shared:5 master:2 - vfat /dev/sdb1 rw\n"
    "30 27 7:1 / /snap/core/1 ro - squashfs /dev/loop1 ro\n"
    "31 27 0:40 / /mnt/share rw - nfs4 server:/export rw\n"
    "32 27 0:41 / /mnt/scratch rw - tmpfs tmpfs rw\n"
    "33 27 8:2 / /home rw - ext4 /dev/sda2 rw\n"
    "34 27 8:2 /etc/hostname /etc/hostname rw - ext4 /dev/sda2 rw\n"
    "35 27 8:33 / /run/media/ann/CD rw - iso9660 /dev/sr0 ro\n"
    "36 27 0:50 / /media/ann/phone rw - fuse.jmtpfs jmtpfs rw\n"
    "37 27 8:18 / /home rw - btrfs /dev/sdc1 rw\n"
    "not a mount line\n";

TEST(MountTableTest, ListsStorageNetworkAndUserVolumesButNoPseudoFileSystems) {
    const MountTable::LabelsByDevice labels{{"/dev/sdb1", "MY PHOTOS"}, {"/dev/sr0", "CD"}};
    // Only the bind mount of /etc/hostname answers that it is no folder, so this check drops that
    // line alone.
    const auto isFolder = [](const std::string& path) {
        return path != "/etc/hostname";
    };

    const std::vector<Drive> drives = MountTable::parse(mountInfo, labels, isFolder);

    // Two lines mount /home, yet it is expected once; proc, sysfs, devtmpfs, tmpfs and squashfs
    // are left out, nfs4 and a fuse mount stay, and sources missing from the label table get an
    // empty label.
    EXPECT_EQ(drives, (std::vector<Drive>{{"/", ""},
                                          {"/home", ""},
                                          {"/media/ann/MY PHOTOS", "MY PHOTOS"},
                                          {"/media/ann/phone", ""},
                                          {"/mnt/share", ""},
                                          {"/run/media/ann/CD", "CD"}}));
}

// A damaged line, such as one whose fields before the separator run short, must not turn a
// field that is no place into a drive.
TEST(MountTableTest, IgnoresLinesWhoseFieldsAreMissingOrNameNoAbsolutePlace) {
    // In the first line the device and root fields run together, so the mount point's place holds
    // shared:5; the second's mount point is relative and the third ends before its source.
    constexpr std::string_view damaged =
        "66 27 8:17/PHOTOS rw,nosuid shared:5 - vfat /dev/sdb1 rw\n"
        "67 27 8:18 / media/ann/USB rw - vfat /dev/sdb2 rw\n"
        "68 27 8:19 / /media/ann/CARD rw - vfat\n"
        "69 27 8:20 / /media/ann/DISC rw - vfat /dev/sdb4 rw\n";

    const std::vector<Drive> drives =
        MountTable::parse(damaged, {}, [](const std::string&) { return true; });

    EXPECT_EQ(drives, (std::vector<Drive>{{"/media/ann/DISC", ""}}));
}

struct HoldingCase {
    std::string name;
    std::string path;
    std::string holder; // empty: none
    friend void PrintTo(const HoldingCase& row, std::ostream* out) { *out << row.name; }
};

class DriveHoldingTest : public ::testing::TestWithParam<HoldingCase> {};

TEST_P(DriveHoldingTest, TheLongestMountPointAtASlashBoundaryHoldsAPath) {
    // besideNotInside shows the boundary: /media/ann/PHOTOS2 starts with the text
    // /media/ann/PHOTOS, but no slash follows, so the shorter /media/ann holds it.
    const std::vector<Drive> drives{{"/", ""}, {"/media/ann", ""}, {"/media/ann/PHOTOS", "P"}};
    const Drive* holder = driveHolding(drives, GetParam().path);
    EXPECT_EQ(holder == nullptr ? std::string() : holder->mountPoint, GetParam().holder);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DriveHoldingTest,
    ::testing::Values(HoldingCase{"root", "/", "/"},
                      HoldingCase{"mountPointItself", "/media/ann/PHOTOS", "/media/ann/PHOTOS"},
                      HoldingCase{"inside", "/media/ann/PHOTOS/2024/x", "/media/ann/PHOTOS"},
                      HoldingCase{"besideNotInside", "/media/ann/PHOTOS2", "/media/ann"},
                      HoldingCase{"relative", "media/ann", ""},
                      HoldingCase{"networkName", "//server/share", "/"},
                      HoldingCase{"empty", "", ""}),
    testkit::CaseName());

} // namespace
} // namespace brimline
