#include "core/MeasuringCycle.h"
#include "core/Texts.h"
#include "core/WalkerSizeProvider.h"
#include "platform/MountTable.h"
#include "tests/support/CycleFixture.h"
#include "tests/volumes/ScratchVolume.h"
#include "tests/window/form/Form1Fixture.h"
#include "window/controls/QtText.h"

#include <atomic>
#include <dirent.h>
#include <optional>
#include <thread>
#include <unistd.h>

// Volumes that go away while Brimline watches a folder on them: a USB stick unmounted between
// two ticks or in the middle of a walk, and while a drop's message is open. Each test mounts a
// real tmpfs in the test's own mount namespace and unmounts it.

namespace brimline {
namespace {

using testkit::ScratchVolume;

// The real window on the machine's real mount table, with a scratch volume in the tree.
class VanishingVolumeTest : public testkit::Form1Fixture {
protected:
    void SetUp() override {
        if (!testkit::volumeSkipReason().empty()) {
            GTEST_SKIP() << testkit::volumeSkipReason();
        }
        m_volume.emplace(m_tree.stdPath(QStringLiteral("volume")));
        m_form = std::make_unique<Form1>(std::make_shared<MountTable>());
    }

    QString onVolume(const QString& relative) {
        return m_tree.path(QStringLiteral("volume/") + relative);
    }

    // The user opens the list, which reads the drives afresh, and closes it again.
    static void openAndClose(QComboBox& drives) {
        drives.showPopup();
        drives.hidePopup();
    }

    std::optional<ScratchVolume> m_volume;
};

TEST_F(VanishingVolumeTest, AWatchedFolderWhoseVolumeIsUnmountedBetweenTicksEndsInTheFailureStop) {
    m_tree.file(QStringLiteral("volume/photos/a.jpg"), 1234);
    const QString photos = onVolume(QStringLiteral("photos"));
    dropFolder(1, photos);
    tick();
    ASSERT_EQ(caption(QStringLiteral("Label1(1)")), QStringLiteral("1,234バイト"));

    m_volume->unmount();
    tick();

    EXPECT_EQ(m_messages.texts(), QStringList{toQString(overflowMessage(toStdString(photos)))});
    EXPECT_EQ(check(QStringLiteral("Check2")).value(), CheckState::On);
    EXPECT_FALSE(timer().isEnabled());
    EXPECT_EQ(check(QStringLiteral("Check1(1)")).value(), CheckState::Off);
}

TEST_F(VanishingVolumeTest, TheDriveListDropsAnUnmountedVolumeOnceItIsNoLongerSelected) {
    const QString volume = toQString(m_volume->mountPoint());
    DriveList& drives = driveList(1);
    drives.setDrive(volume);
    ASSERT_EQ(drives.driveText(), volume);

    m_volume->unmount();
    openAndClose(drives);
    EXPECT_EQ(drives.driveText(), volume) << "the selected drive stays while it is selected";

    drives.setDrive(QStringLiteral("/"));
    openAndClose(drives);
    EXPECT_EQ(drives.findText(volume), -1);
    EXPECT_NE(drives.driveText(), volume);
}

TEST_F(VanishingVolumeTest, AFailedDropWhoseSavedDriveIsGoneLeavesTheSlotEmpty) {
    const QString photos = m_tree.folder(QStringLiteral("volume/photos"));
    dropFolder(1, photos);
    ASSERT_EQ(caption(QStringLiteral("Label3(1)")), photos);
    m_messages.whileOpen([&](const MessageRequest&) { m_volume->unmount(); });

    dropFolder(1, m_tree.file(QStringLiteral("not-a-folder.txt"), 1));

    EXPECT_EQ(m_messages.texts(), QStringList{toQString(texts::foldersOnlyMessage)});
    EXPECT_EQ(caption(QStringLiteral("Label3(1)")), QString());
    EXPECT_EQ(driveList(1).findText(toQString(m_volume->mountPoint())), -1);
    EXPECT_EQ(form().suppressListEvents(), 0);
    tick();
    EXPECT_EQ(m_messages.texts().size(), 1) << "the next tick has no folder to fail on";
}

// Whether this process holds a folder of the volume open, as a walk does while it runs.
bool holdsFolderOf(const std::string& mountPoint) {
    DIR* descriptors = ::opendir("/proc/self/fd");
    bool found = false;
    while (const dirent* entry = descriptors == nullptr ? nullptr : ::readdir(descriptors)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
        found = found || (length > 0 && std::string_view(target, static_cast<std::size_t>(length))
                                            .starts_with(mountPoint + "/"));
    }
    if (descriptors != nullptr) {
        ::closedir(descriptors);
    }
    return found;
}

class VolumeGoneDuringWalkTest : public testkit::CycleFixture {};

// The walk goes on reading the detached tree through the folders it holds open; what it adds
// up is no longer the size of the folder the path names, so the slot fails.
TEST_F(VolumeGoneDuringWalkTest, AVolumeUnmountedDuringAWalkEndsInTheFailureStop) {
    if (!testkit::volumeSkipReason().empty()) {
        GTEST_SKIP() << testkit::volumeSkipReason();
    }
    testkit::QtTemporaryTree tree;
    ScratchVolume volume(tree.stdPath(QStringLiteral("volume")));
    for (int folder = 0; folder < 100; ++folder) {
        for (int file = 0; file < 200; ++file) {
            tree.file(QStringLiteral("volume/photos/%1/%2.jpg").arg(folder).arg(file), 1000);
        }
    }
    const std::string photos = volume.path("photos");
    watch(0, photos);

    // The walk must be under way when the volume goes; on a machine too busy for the unmount
    // to land inside it, the cycle runs again.
    std::atomic<bool> unmountedDuringWalk{false};
    for (int attempt = 0; attempt < 3 && !unmountedDuringWalk; ++attempt) {
        std::atomic<bool> cycleOver{false};
        std::thread unmounter([&] {
            while (!cycleOver && !unmountedDuringWalk) {
                if (holdsFolderOf(volume.mountPoint())) {
                    volume.unmount();
                    unmountedDuringWalk = true;
                }
            }
        });
        runCycle([] { return std::make_unique<WalkerSizeProvider>(); });
        cycleOver = true;
        unmounter.join();
    }

    ASSERT_TRUE(unmountedDuringWalk) << "the unmount never landed inside the walk";
    EXPECT_EQ(host.messages, std::vector<std::string>{overflowMessage(photos)});
    EXPECT_EQ(host.pauseBox, CheckState::On);
    EXPECT_EQ(host.verdictLine, std::string());
}

} // namespace
} // namespace brimline
