/*
 * Tests how each of the three slots reacts to drops, drive picks, opening a folder and box clicks.
 * A slot is made of a drive list, a folder list, a Label3 caption and a Check1 box. slot()
 * snapshots these four into a SlotView, which compares with == and prints itself on failure, so a
 * test can assert a whole slot at once or prove it unchanged. Parameterised suites check two
 * things. Drops spelled in different ways must reach the same folder. Drops that cannot name a
 * local folder must show the folders-only message and leave the slot as it was.
 */
#include "Form1Fixture.h"
#include "core/Texts.h"
#include "tests/support/CaseName.h"
#include "window/controls/DropCopy.h"
#include "window/controls/QtText.h"

#include <QSysInfo>

namespace brimline {
namespace {

using testkit::Form1Fixture;

// Expected message texts, converted once and compared with what m_messages recorded.
const QString foldersOnly = toQString(texts::foldersOnlyMessage);
const QString driveNotReady = toQString(texts::driveNotReadyMessage);

class Form1SlotsTest : public Form1Fixture {
protected:
    struct SlotView {
        QString drive;
        QString path;
        QString label;
        CheckState check;
        // The defaulted equality compares drive, path, label and check in order.
        friend bool operator==(const SlotView&, const SlotView&) = default;
        // Lets googletest print a SlotView when a comparison fails; the check state prints as its
        // integer value.
        friend void PrintTo(const SlotView& view, std::ostream* out) {
            *out << "{drive " << view.drive.toStdString() << ", path " << view.path.toStdString()
                 << ", label " << view.label.toStdString() << ", check "
                 << static_cast<int>(view.check) << "}";
        }
    };
    SlotView slot(int index) {
        return {.drive = driveList(index).driveText(),
                .path = folderList(index).path(),
                .label = caption(QStringLiteral("Label3(%1)").arg(index)),
                .check = check(QStringLiteral("Check1(%1)").arg(index)).value()};
    }
};

TEST_F(Form1SlotsTest, AFolderDroppedOnAnUncheckedSlotMovesItsListsAndChecksIt) {
    const QString photos = m_tree.folder(QStringLiteral("usb/photos"));
    form();

    // The trailing '/' tests that the unchecked slot's label ends up without it.
    dropFolder(1, photos + QStringLiteral("/"));

    EXPECT_EQ(driveList(1).driveText(), m_usb + QStringLiteral(" [PHOTOS]"));
    EXPECT_EQ(folderList(1).path(), photos);
    EXPECT_EQ(check(QStringLiteral("Check1(1)")).value(), CheckState::On);
    // The box's Click replaced the dropped entry by the folder list's path.
    EXPECT_EQ(caption(QStringLiteral("Label3(1)")), photos);
    // The form's suppression count is back to zero once the drop is done.
    EXPECT_EQ(form().suppressListEvents(), 0);
    EXPECT_TRUE(m_messages.requests().empty());
}

TEST_F(Form1SlotsTest, AFolderDroppedOnACheckedSlotKeepsTheEntryExactly) {
    const QString photos = m_tree.folder(QStringLiteral("usb/photos"));
    form();

    dropFolder(0, photos + QStringLiteral("/"));

    // The folder list drops the trailing '/', while the checked slot's label keeps it.
    EXPECT_EQ(folderList(0).path(), photos);
    EXPECT_EQ(caption(QStringLiteral("Label3(0)")), photos + QStringLiteral("/"));
    EXPECT_EQ(check(QStringLiteral("Check1(0)")).value(), CheckState::On);
}

TEST_F(Form1SlotsTest, OnlyTheFirstOfSeveralDroppedItemsCounts) {
    const QString first = m_tree.folder(QStringLiteral("usb/first"));
    const QString second = m_tree.folder(QStringLiteral("disk/second"));
    form();
    QMimeData data;
    // The web URL is passed over. The first local folder fills slot 2, and the second local folder
    // is ignored.
    data.setUrls({QUrl(QStringLiteral("https://example.com/page")), QUrl::fromLocalFile(first),
                  QUrl::fromLocalFile(second)});

    drop(2, data);

    EXPECT_EQ(slot(2), (SlotView{.drive = m_usb + QStringLiteral(" [PHOTOS]"),
                                 .path = first,
                                 .label = first,
                                 .check = CheckState::On}));
}

// A drive root is accepted as a folder on an unchecked slot, and the drive list shows the usb
// volume label.
TEST_F(Form1SlotsTest, ADriveRootDroppedOnAnUncheckedSlotIsKeptAndTheBoxChecked) {
    form();
    dropFolder(2, m_usb);
    EXPECT_EQ(slot(2), (SlotView{.drive = m_usb + QStringLiteral(" [PHOTOS]"),
                                 .path = m_usb,
                                 .label = m_usb,
                                 .check = CheckState::On}));
}

// Other programs spell the same folder in other ways; every spelling reaches the slot.
struct DropSpelling {
    // Names the row in test output through PrintTo and testkit::CaseName.
    std::string name;
    // Builds the raw uri-list bytes from the percent-encoded path of the folder under test.
    std::function<QByteArray(const QByteArray& encodedPath)> uriList;
    friend void PrintTo(const DropSpelling& row, std::ostream* out) { *out << row.name; }
};

class Form1DropSpellingTest : public Form1SlotsTest,
                              public ::testing::WithParamInterface<DropSpelling> {};

TEST_P(Form1DropSpellingTest, NamesTheFolderOnThisMachine) {
    // The space and the non-ASCII characters make the encoded path differ from the plain one, so
    // decoding is exercised.
    const QString photos = m_tree.folder(QStringLiteral("usb/写真 1"));
    form();
    // The bytes as the source wrote them, as a drop from another program brings them.
    DropCopy data;
    data.keep(QStringLiteral("text/uri-list"),
              GetParam().uriList(QUrl::fromLocalFile(photos).path(QUrl::FullyEncoded).toUtf8()));

    drop(1, data);

    EXPECT_TRUE(m_messages.requests().empty());
    EXPECT_EQ(slot(1), (SlotView{.drive = m_usb + QStringLiteral(" [PHOTOS]"),
                                 .path = photos,
                                 .label = photos,
                                 .check = CheckState::On}));
}

// Every row must land on the same folder: an empty host, localhost, this machine's own host name
// with no line break, a single slash with no host, a line for another host before the good one,
// and lines broken by a lone CR.
INSTANTIATE_TEST_SUITE_P(
    Spellings, Form1DropSpellingTest,
    ::testing::Values(DropSpelling{"emptyHost",
                                   [](const QByteArray& path) {
                                       return "file://" + path + "\r\n";
                                   }},
                      DropSpelling{"localhost",
                                   [](const QByteArray& path) {
                                       return "file://localhost" + path + "\r\n";
                                   }},
                      DropSpelling{"ownHostName",
                                   [](const QByteArray& path) {
                                       // No CRLF follows, so the last line of the list ends
                                       // without a line break.
                                       return "file://" + QSysInfo::machineHostName().toUtf8() +
                                              path;
                                   }},
                      DropSpelling{"oneSlashNoLineBreak",
                                   [](const QByteArray& path) {
                                       return "file:" + path;
                                   }},
                      DropSpelling{"otherHostFirst",
                                   [](const QByteArray& path) {
                                       // The other host's line comes first and must be skipped, so
                                       // the local line after it is taken.
                                       return "file://otherhost" + path + "\r\nfile://" + path +
                                              "\r\n";
                                   }},
                      DropSpelling{"linesBrokenByALoneCarriageReturn",
                                   [](const QByteArray& path) {
                                       // The lines are split by a bare CR; the first names the
                                       // photos folder, and the /elsewhere line after it must not
                                       // be used.
                                       return "file://" + path + "\rfile:///elsewhere\r";
                                   }}),
    testkit::CaseName());

struct FailedDrop {
    std::string name;
    // Fills the drop data; it gets the tree so it can create files or folders the drop points at.
    std::function<void(QMimeData&, testkit::QtTemporaryTree&)> fill;
    friend void PrintTo(const FailedDrop& row, std::ostream* out) { *out << row.name; }
};

class Form1FailedDropTest : public Form1SlotsTest,
                            public ::testing::WithParamInterface<FailedDrop> {};

TEST_P(Form1FailedDropTest, ShowsTheMessageAndLeavesTheSlotAsItWas) {
    form();
    const SlotView before = slot(1);
    QMimeData data;
    GetParam().fill(data, m_tree);

    drop(1, data);

    // Exactly one message is shown, and the slot's drive, path, label and check match the snapshot
    // taken before the drop.
    EXPECT_EQ(m_messages.texts(), QStringList{foldersOnly});
    EXPECT_EQ(slot(1), before);
    EXPECT_EQ(form().suppressListEvents(), 0);
    // The lists answer again at once: opening a folder updates the label.
    folderList(1).setPath(m_usb);
    EXPECT_EQ(caption(QStringLiteral("Label3(1)")), m_usb);
}

// Each row must fail: a file, plain text without URLs, a URL with a scheme other than file, a file
// URL naming another host, a folder on no listed drive, and a path that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Data, Form1FailedDropTest,
    ::testing::Values(
        FailedDrop{"aFile",
                   [](QMimeData& data, testkit::QtTemporaryTree& tree) {
                       data.setUrls({QUrl::fromLocalFile(tree.file(QStringLiteral("usb/f"), 1))});
                   }},
        FailedDrop{"textOnly",
                   [](QMimeData& data, testkit::QtTemporaryTree& tree) {
                       data.setText(tree.path(QStringLiteral("usb")));
                   }},
        FailedDrop{"noLocalFile",
                   [](QMimeData& data, testkit::QtTemporaryTree&) {
                       data.setUrls({QUrl(QStringLiteral("smb://server/share/folder"))});
                   }},
        FailedDrop{"otherHost",
                   [](QMimeData& data, testkit::QtTemporaryTree& tree) {
                       data.setData(QStringLiteral("text/uri-list"),
                                    "file://otherhost" +
                                        QUrl::fromLocalFile(tree.folder(QStringLiteral("usb/a")))
                                            .path(QUrl::FullyEncoded)
                                            .toUtf8() +
                                        "\r\n");
                   }},
        FailedDrop{"onNoListedDrive",
                   [](QMimeData& data, testkit::QtTemporaryTree& tree) {
                       // "other" sits beside disk, usb and cd in the tree, on none of the fake
                       // drives.
                       data.setUrls({QUrl::fromLocalFile(tree.folder(QStringLiteral("other")))});
                   }},
        FailedDrop{"missingFolder",
                   [](QMimeData& data, testkit::QtTemporaryTree& tree) {
                       // Only a path is built; the folder is never created.
                       data.setUrls({QUrl::fromLocalFile(tree.path(QStringLiteral("usb/gone")))});
                   }}),
    testkit::CaseName());

TEST_F(Form1SlotsTest, TheFailureMessageComesBeforeTheSlotIsRestored) {
    form();
    const SlotView before = slot(0);
    SlotView whileOpen;
    // The callback snapshots slot 0 while the message is open, to see the slot in its in-between
    // state.
    m_messages.whileOpen([&](const MessageRequest&) { whileOpen = slot(0); });

    dropFolder(0, m_tree.file(QStringLiteral("usb/file.txt"), 1));

    // While the message is open, the label shows the dropped file and the drive list has already
    // moved to usb; after it closes, the whole slot is as before.
    EXPECT_EQ(whileOpen.label, m_tree.path(QStringLiteral("usb/file.txt")));
    EXPECT_EQ(whileOpen.drive, m_usb + QStringLiteral(" [PHOTOS]"));
    EXPECT_EQ(slot(0), before);
}

TEST_F(Form1SlotsTest, PickingAReadyDriveOpensItsFolderAndTheLabelFollows) {
    form();
    DriveList& drives = driveList(1);
    drives.setFocus();

    QTest::keyClick(&drives, Qt::Key_Down); // disk, usb, cd: from disk to usb

    EXPECT_EQ(slot(1), (SlotView{.drive = m_usb + QStringLiteral(" [PHOTOS]"),
                                 .path = m_usb,
                                 .label = m_usb,
                                 .check = CheckState::Off}));
    // usb is ready, so no message appears.
    EXPECT_TRUE(m_messages.requests().empty());
}

TEST_F(Form1SlotsTest, PickingADriveThatIsNotReadyKeepsTheFolder) {
    form();
    DriveList& drives = driveList(2);

    // The first Down moves from disk to usb and opens its root. The second reaches cd, which is
    // not ready, so the message appears and the folder list and label stay at usb. The drive list
    // shows cd without a volume label.
    QTest::keyClick(&drives, Qt::Key_Down);
    QTest::keyClick(&drives, Qt::Key_Down);

    EXPECT_EQ(m_messages.texts(), QStringList{driveNotReady});
    EXPECT_EQ(slot(2),
              (SlotView{.drive = m_cd, .path = m_usb, .label = m_usb, .check = CheckState::Off}));
}

TEST_F(Form1SlotsTest, OpeningAFolderCopiesItsPathIntoTheLabel) {
    const QString inner = m_tree.folder(QStringLiteral("disk/start/inner"));
    form();
    FolderList& folders = folderList(2);
    // inner is the only folder created under disk/start, so the test takes the last row to be
    // inner.
    folders.setCurrentRow(folders.count() - 1);

    QTest::keyClick(&folders, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_EQ(caption(QStringLiteral("Label3(2)")), inner);
}

TEST_F(Form1SlotsTest, TheMonitorBoxCopiesTheFolderUnlessItIsADriveRoot) {
    form();
    click(check(QStringLiteral("Check1(1)")));
    EXPECT_EQ(caption(QStringLiteral("Label3(1)")), m_start);

    click(check(QStringLiteral("Check1(1)")));
    // The box unchecks, and its Click copies the folder list's path again.
    EXPECT_EQ(caption(QStringLiteral("Label3(1)")), m_start) << "unchecking copies too";

    folderList(2).setPath(m_usb);
    label(QStringLiteral("Label3(2)")).setCaption(QString());
    // Slot 2's folder list is at the usb root and its caption has been cleared. Checking the box
    // leaves the caption empty, because a root is not copied, yet the box still turns on.
    click(check(QStringLiteral("Check1(2)")));
    EXPECT_EQ(caption(QStringLiteral("Label3(2)")), QString());
    EXPECT_EQ(check(QStringLiteral("Check1(2)")).value(), CheckState::On);
}

// A folder dragged out of one slot's list lands on another slot's label.
TEST_F(Form1SlotsTest, AFolderDraggedFromAListDropsOntoALabel) {
    const QString inner = m_tree.folder(QStringLiteral("disk/start/inner"));
    form();
    FolderList& folders = folderList(0);
    QListWidgetItem* item = folders.item(folders.count() - 1);
    // Builds the data the list's model would give a drag of that row; the unique_ptr owns the
    // returned object.
    std::unique_ptr<QMimeData> dragged(folders.model()->mimeData({folders.indexFromItem(item)}));

    drop(1, *dragged);

    // The list's own drag data is accepted like a drop from elsewhere, so slot 1 is filled and
    // checked.
    EXPECT_EQ(caption(QStringLiteral("Label3(1)")), inner);
    EXPECT_EQ(check(QStringLiteral("Check1(1)")).value(), CheckState::On);
}

} // namespace
} // namespace brimline
