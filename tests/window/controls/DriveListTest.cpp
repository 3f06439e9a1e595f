/*
 * Tests how the drive list picks and changes its selected drive, using a fake catalog whose drives
 * are real folders in a temporary tree. Each test fills the catalog and sets the working folder
 * before makeList, because the list reads its start-up selection from them. The tests cover
 * selecting by path and by an entry's text, the current folder, drives that aren't ready, and
 * drives mounted or removed after the list is built. Bad text throws Failure, and in the tests
 * that check afterwards it leaves the selection unchanged.
 */
#include "window/controls/DriveList.h"

#include "core/Failure.h"
#include "tests/fakes/FakeDriveCatalog.h"
#include "tests/support/QtTemporaryTree.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace brimline {
namespace {

using testkit::FakeDriveCatalog;
using testkit::QtTemporaryTree;

struct DriveListTest : ::testing::Test {
    QtTemporaryTree tree;
    // Shared with the list so a test can still add or remove drives after the list exists.
    std::shared_ptr<FakeDriveCatalog> catalog = std::make_shared<FakeDriveCatalog>();
    // Members are set up in the order they are declared, so tree has to come before usb and disk.
    QString usb = tree.folder(QStringLiteral("usb"));
    QString disk = tree.folder(QStringLiteral("disk"));
    QWidget window;
    int changes = 0;

    std::unique_ptr<DriveList> makeList() {
        auto list = std::make_unique<DriveList>(catalog, &window);
        // Counting starts after the list is built, so the start-up selection counts as zero
        // changes.
        list->onChange([this] { ++changes; });
        return list;
    }
};

TEST_F(DriveListTest, StartsOnTheDriveOfTheWorkingFolderAndReadsWithItsLabel) {
    catalog->addDrive(disk.toStdString());
    catalog->addDrive(usb.toStdString(), "PHOTOS");
    catalog->setWorkingFolder(tree.stdPath(QStringLiteral("usb/sub")));

    const auto list = makeList();

    // usb is chosen because its mount point holds the working folder usb/sub. Its label is added
    // after the path as " [PHOTOS]".
    EXPECT_EQ(list->driveText(), usb + QStringLiteral(" [PHOTOS]"));
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(changes, 0);
}

TEST_F(DriveListTest, SetFromAPathSelectsTheLongestHoldingMountPoint) {
    catalog->addDrive(tree.stdPath());
    catalog->addDrive(usb.toStdString(), "PHOTOS");
    catalog->setWorkingFolder(tree.stdPath());
    const auto list = makeList();

    // Both the root and usb hold usb/holiday/day1. The longer mount point, usb, wins.
    list->setDrive(usb + QStringLiteral("/holiday/day1"));
    EXPECT_EQ(list->driveText(), usb + QStringLiteral(" [PHOTOS]"));
    EXPECT_EQ(changes, 1);

    // "usbstick" is beside "usb", not inside it.
    list->setDrive(tree.path(QStringLiteral("usbstick")));
    // A plain string prefix test would pick usb for "usbstick". Only the root holds it, so the
    // root is selected.
    EXPECT_EQ(list->driveText(), tree.path());
    EXPECT_EQ(changes, 2);

    list->setDrive(tree.path());
    EXPECT_EQ(changes, 2) << "selecting the selected drive raises nothing";
}

// The drive of a path spelled with ".." is the one of the folder it names, as the folder list
// opens it.
TEST_F(DriveListTest, SetFromAPathWithDotsSelectsTheDriveOfTheFolderItNames) {
    catalog->addDrive(disk.toStdString());
    catalog->addDrive(usb.toStdString(), "PHOTOS");
    catalog->setWorkingFolder(disk.toStdString());
    const auto list = makeList();

    // The path resolves to usb/photos, so usb is selected even though the text starts with disk.
    list->setDrive(disk + QStringLiteral("/../usb/./photos"));
    EXPECT_EQ(list->driveText(), usb + QStringLiteral(" [PHOTOS]"));

    EXPECT_THROW(list->setDrive(usb + QStringLiteral("/..")), Failure)
        << "the folder above both drives is on neither";
    EXPECT_EQ(list->driveText(), usb + QStringLiteral(" [PHOTOS]"));
}

TEST_F(DriveListTest, SetFromAnEntrysTextSelectsThatEntry) {
    catalog->addDrive(disk.toStdString());
    catalog->addDrive(usb.toStdString(), "PHOTOS");
    catalog->setWorkingFolder(disk.toStdString());
    const auto list = makeList();

    // The text matches an entry exactly as the list shows it, label included.
    list->setDrive(usb + QStringLiteral(" [PHOTOS]"));

    EXPECT_EQ(list->driveText(), usb + QStringLiteral(" [PHOTOS]"));
    EXPECT_EQ(changes, 1);
}

TEST_F(DriveListTest, TextsThatNameNoListedDriveFail) {
    catalog->addDrive(usb.toStdString());
    catalog->setWorkingFolder(usb.toStdString());
    const auto list = makeList();

    // The cases are a folder that is no catalog drive, a relative path, an empty text and a server
    // share.
    for (const QString& text : {disk, QStringLiteral("relative/path"), QStringLiteral(""),
                                QStringLiteral("//server/share")}) {
        EXPECT_THROW(list->setDrive(text), Failure) << text.toStdString();
    }
    EXPECT_EQ(list->driveText(), usb);
    EXPECT_EQ(changes, 0);
}

TEST_F(DriveListTest, CurrentFolderIsTheWorkingFolderOnItsDriveElseTheRoot) {
    catalog->addDrive(disk.toStdString());
    catalog->addDrive(usb.toStdString());
    catalog->setWorkingFolder(tree.stdPath(QStringLiteral("disk/work")));
    const auto list = makeList();

    // The working folder lies on disk, so disk's current folder is that folder. usb holds no
    // working folder, so its current folder is its root.
    EXPECT_EQ(list->currentFolder(), tree.path(QStringLiteral("disk/work")));
    list->setDrive(usb);
    EXPECT_EQ(list->currentFolder(), usb);
}

TEST_F(DriveListTest, ANotReadyDriveIsSelectedButHasNoFolder) {
    catalog->addDrive(disk.toStdString());
    catalog->addDrive(usb.toStdString());
    // A drive that isn't ready can still be selected, but asking for its folder throws.
    catalog->setNotReady(usb.toStdString());
    catalog->setWorkingFolder(disk.toStdString());
    const auto list = makeList();

    list->setDrive(usb);

    EXPECT_EQ(list->driveText(), usb);
    EXPECT_THROW((void)list->currentFolder(), Failure);
}

TEST_F(DriveListTest, ADriveMountedLaterIsFoundAndTheSelectedOneStaysWhenUnmounted) {
    catalog->addDrive(disk.toStdString());
    catalog->setWorkingFolder(disk.toStdString());
    const auto list = makeList();

    // This drive is added after the list was built. setDrive still finds it, so selecting reads
    // the catalog again.
    catalog->addDrive(usb.toStdString());
    list->setDrive(usb);
    catalog->removeDrive(usb.toStdString());
    // usb has been removed from the catalog. Because it is still selected, it stays listed, a path
    // under it still selects it, and the count stays 2.
    list->setDrive(usb + QStringLiteral("/still/listed"));
    EXPECT_EQ(list->driveText(), usb);
    EXPECT_EQ(list->count(), 2);

    list->setDrive(disk);
    EXPECT_THROW(list->setDrive(usb), Failure);
    EXPECT_EQ(list->count(), 1);
    // Traced: the count is 2, from choosing usb and then disk. Selecting the already selected usb
    // again raised nothing, and the failed set raised nothing.
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace brimline
