#include "Form1Fixture.h"
#include "core/DiscImageTip.h"
#include "core/MeasuringCycle.h"
#include "core/Texts.h"
#include "core/walk/FolderWalker.h"
#include "tests/support/Genisoimage.h"
#include "tests/support/Libisofs.h"
#include "tests/support/WriterOracle.h"
#include "tests/support/Xorriso.h"
#include "window/controls/PictureBox.h"
#include "window/controls/QtText.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace brimline {
namespace {

using testkit::Form1Fixture;

class Form1CycleTest : public Form1Fixture {};

TEST_F(Form1CycleTest, ATickMeasuresTheWatchedFoldersShowsEachSizeTheVerdictAndTheBar) {
    m_tree.file(QStringLiteral("disk/start/a.bin"), 1000);
    m_tree.file(QStringLiteral("disk/start/inner/b.bin"), 234);
    m_tree.folder(QStringLiteral("usb/cd"));
    // Sparse: the size counts, the disk stays empty.
    m_tree.file(QStringLiteral("usb/cd/image.iso"), 700'000'000);
    form();
    dropFolder(1, m_tree.path(QStringLiteral("usb/cd")));

    tick();

    EXPECT_EQ(caption(QStringLiteral("Label1(0)")), QStringLiteral("1,234バイト"));
    EXPECT_EQ(caption(QStringLiteral("Label1(1)")), QStringLiteral("700,000,000バイト"));
    EXPECT_EQ(caption(QStringLiteral("Label1(2)")), QString());
    EXPECT_EQ(caption(QStringLiteral("Label2")), QStringLiteral("50,001,234バイト、超過しました"));
    // Above 700,000,000 the bar is red from the 700 mark to its right end.
    const QImage& bar = control<PictureBox>(QStringLiteral("Picture1")).drawing();
    EXPECT_EQ(bar.pixelColor(bar.width() - 1, 5), QColor(255, 0, 0));
    EXPECT_EQ(bar.pixelColor(0, 5), QColor(0, 255, 0));
    EXPECT_TRUE(m_messages.requests().empty());
}

TEST_F(Form1CycleTest, AnUncheckedSlotLosesItsFolderAndADriveRootIsShownButNotMeasured) {
    form();
    dropFolder(1, m_usb); // a drive root: checked, kept, never measured
    check(QStringLiteral("Check1(0)")).setValue(CheckState::Off);

    tick();

    EXPECT_EQ(caption(QStringLiteral("Label3(0)")), QString());
    EXPECT_EQ(caption(QStringLiteral("Label3(1)")), m_usb);
    EXPECT_EQ(caption(QStringLiteral("Label1(1)")), QString());
    EXPECT_EQ(caption(QStringLiteral("Label2")),
              QStringLiteral("650,000,000バイト、余裕があります"));
}

// Dropped onto the checked slot, the label keeps the entry as the drop spelled it; however
// that spells the drive's root, the whole volume is never walked.
TEST_F(Form1CycleTest, ADriveRootDroppedInAnySpellingIsNeverMeasured) {
    m_tree.file(QStringLiteral("usb/big.bin"), 1'000'000);
    m_tree.folder(QStringLiteral("usb/sub"));
    for (const QString& spelling : {QStringLiteral("/"), QStringLiteral("//"),
                                    QStringLiteral("/./"), QStringLiteral("/sub/..")}) {
        form();
        QMimeData data;
        data.setData(QStringLiteral("text/uri-list"),
                     "file://" + QFile::encodeName(m_usb + spelling) + "\r\n");
        drop(0, data);
        ASSERT_EQ(caption(QStringLiteral("Label3(0)")), m_usb + spelling);

        tick();

        EXPECT_EQ(caption(QStringLiteral("Label1(0)")), QString()) << spelling.toStdString();
        EXPECT_EQ(caption(QStringLiteral("Label3(0)")), m_usb + spelling);
        EXPECT_EQ(caption(QStringLiteral("Label2")),
                  QStringLiteral("650,000,000バイト、余裕があります"));
    }
    EXPECT_TRUE(m_messages.requests().empty());
}

// A file dropped onto the checked first slot stands in its label while the drop's message is
// open. The real timer falls due meanwhile; had it ticked, it would have measured the file,
// unchecked the slot, paused monitoring and shown a second message.
TEST_F(Form1CycleTest, NoTickRunsWhileTheDropsRealMessageIsOpenAndOneRunsAfterIt) {
    m_tree.file(QStringLiteral("disk/start/a.bin"), 10);
    const QString file = m_tree.file(QStringLiteral("usb/file.txt"), 1);
    form();
    QStringList shown;
    const MessageBox::Presenter recorder =
        MessageBox::setPresenter([&](const MessageRequest& request) {
            shown << request.text;
            MessageBox::present(request);
        });
    QTimer closer; // presses OK on whatever message is open, 2500 ms after it opened
    closer.setInterval(2500);
    closer.callOnTimeout([] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start();
    ASSERT_TRUE(timer().isEnabled());

    dropFolder(0, file);
    QApplication::processEvents();
    closer.stop();
    MessageBox::setPresenter(recorder);

    EXPECT_EQ(shown, QStringList{toQString(texts::foldersOnlyMessage)});
    EXPECT_EQ(check(QStringLiteral("Check1(0)")).value(), CheckState::On);
    EXPECT_EQ(check(QStringLiteral("Check2")).value(), CheckState::Off);
    EXPECT_TRUE(timer().isEnabled());
    // The tick that fell due ran once the message had closed, on the restored folder.
    EXPECT_EQ(caption(QStringLiteral("Label3(0)")), m_start);
    EXPECT_EQ(caption(QStringLiteral("Label1(0)")), QStringLiteral("10バイト"));
}

TEST_F(Form1CycleTest, StartedInADrivesRootSlotZeroShowsTheRootButGetsNoSize) {
    m_tree.file(QStringLiteral("disk/a.bin"), 7);
    m_drives->setWorkingFolder(m_disk.toStdString());

    tick();

    EXPECT_EQ(caption(QStringLiteral("Label3(0)")), m_disk);
    EXPECT_EQ(caption(QStringLiteral("Label1(0)")), QString());
    EXPECT_EQ(caption(QStringLiteral("Label2")),
              QStringLiteral("650,000,000バイト、余裕があります"));
    EXPECT_TRUE(m_messages.requests().empty());
}

TEST_F(Form1CycleTest, AFailurePausesMonitoringUnchecksTheSlotAndNamesItsFolder) {
    const QString photos = m_tree.folder(QStringLiteral("usb/photos"));
    m_tree.file(QStringLiteral("disk/start/a.bin"), 10);
    form();
    tick();
    // Dropped onto the checked slot, the label keeps the entry exactly, trailing '/' and all;
    // the failure stop relabels the slot from its folder list.
    dropFolder(0, photos + QStringLiteral("/"));
    ASSERT_EQ(caption(QStringLiteral("Label3(0)")), photos + QStringLiteral("/"));
    ASSERT_TRUE(QDir(photos).removeRecursively());

    tick();

    EXPECT_EQ(check(QStringLiteral("Check2")).value(), CheckState::On);
    EXPECT_FALSE(timer().isEnabled());
    EXPECT_EQ(check(QStringLiteral("Check1(0)")).value(), CheckState::Off);
    EXPECT_EQ(caption(QStringLiteral("Label3(0)")), photos);
    EXPECT_EQ(m_messages.texts(), QStringList{toQString(overflowMessage(photos.toStdString()))});
    EXPECT_EQ(caption(QStringLiteral("Label1(0)")), QStringLiteral("10バイト"));
    EXPECT_EQ(caption(QStringLiteral("Label2")),
              QStringLiteral("649,999,990バイト、余裕があります"));

    tick();
    EXPECT_EQ(m_messages.requests().size(), 1U) << "no cycle runs while paused";

    click(check(QStringLiteral("Check2")));
    EXPECT_TRUE(timer().isEnabled());
    tick();
    EXPECT_EQ(caption(QStringLiteral("Label3(0)")), QString());
    EXPECT_EQ(caption(QStringLiteral("Label1(0)")), QString());
    EXPECT_EQ(check(QStringLiteral("Check1(0)")).value(), CheckState::Off);
}

// The tip names the image that the watched folders make on a disc, as xorriso would write it,
// from the first complete tick on, and goes with a failure stop.
TEST_F(Form1CycleTest, TheVerdictAndTheBarTellTheDiscImageOfTheWatchedFolders) {
    m_tree.file(QStringLiteral("disk/start/a.bin"), 5000);
    m_tree.file(QStringLiteral("disk/start/日本語の長い名前のファイル.txt"), 10);
    const QString photos = m_tree.folder(QStringLiteral("usb/photos"));
    m_tree.file(QStringLiteral("usb/photos/p.jpg"), 70000);
    form();
    EXPECT_EQ(label(QStringLiteral("Label2")).toolTip(), QString());
    dropFolder(1, photos);

    tick();

    const testkit::TopFolders top{{"start", m_start.toStdString()},
                                  {"photos", photos.toStdString()}};
    // Each writer's size as the writer itself tells it; the checksum file a writer adds is the
    // estimate's (its rows check it against that writer).
    FolderWalker estimate;
    estimate.layOutDiscImage();
    (void)estimate.totalBytes(m_start.toStdString());
    (void)estimate.totalBytes(photos.toStdString());
    const image::DiscImages estimated = *estimate.discImages();
    image::DiscImages written;
    for (std::size_t place = 0; place < image::writerCount; ++place) {
        written[place] =
            image::discImageOf(testkit::oracleOf(image::writerTable[place].writer).sectors(top));
        written[place].checksumFileBytes = estimated[place].checksumFileBytes;
        written[place].checksummedFiles = estimated[place].checksummedFiles;
    }
    const QString tip = toQString(discImageTip(written, 1));
    for (QWidget* control :
         std::initializer_list<QWidget*>{&label(QStringLiteral("Label2")), &picture(1)}) {
        EXPECT_EQ(control->toolTip(), tip) << control->objectName().toStdString();
        EXPECT_EQ(control->accessibleDescription(), tip);
    }

    ASSERT_TRUE(QDir(photos).removeRecursively());
    tick();
    EXPECT_EQ(label(QStringLiteral("Label2")).toolTip(), QString());
    EXPECT_EQ(picture(1).accessibleDescription(), QString());
}

// What the writer changes follows the estimate, one line for each kind, as a screen reader
// reads it too.
TEST_F(Form1CycleTest, TheTipTellsWhatTheWriterChangesOnTheDisc) {
    m_tree.file(
        QStringLiteral("disk/start/") + QString(70, QLatin1Char('x')) + QStringLiteral(".txt"), 10);
    m_tree.file(QStringLiteral("disk/start/caf\u00E9.txt"), 20);
    form();

    tick();

    const QString tip = label(QStringLiteral("Label2")).toolTip();
    EXPECT_TRUE(tip.contains(QStringLiteral("ISO 9660 + Joliet + Rock Ridge で書いた場合\n"
                                            "Windowsで見える名前が短くなるもの: 1件（例: /start/") +
                             QString(28, QLatin1Char('x')) + QStringLiteral("….txt）\n")))
        << tip.toStdString();
    EXPECT_EQ(picture(1).accessibleDescription(), tip);
}

} // namespace
} // namespace brimline
