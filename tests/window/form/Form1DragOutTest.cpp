/*
 * Checks that pressing Image1 with the left, right or middle button starts a drag that carries the
 * folders of the checked slots as a list of file URLs. pressImage1 presses with Shift held at (1,
 * 1) and then fetches the QDrag that the press left as a child of the image. Each test compares
 * that drag's data with what fileUrls builds for the folders it expects. The suite runs once for
 * each button, and each run is named left, right or middle.
 */
#include "Form1Fixture.h"
#include "window/controls/Image.h"
#include "window/dragout/FolderDragData.h"

#include <QDrag>

namespace brimline {
namespace {

using testkit::Form1Fixture;

// Builds the text/uri-list body a drag should carry: each folder becomes an encoded file URL
// followed by CRLF, in the order given, and no folders give an empty array.
QByteArray fileUrls(const QStringList& folders) {
    QByteArray list;
    for (const QString& folder : folders) {
        list += QUrl::fromLocalFile(folder).toEncoded() + "\r\n";
    }
    return list;
}

class Form1DragOutTest : public Form1Fixture,
                         public ::testing::WithParamInterface<Qt::MouseButton> {
protected:
    Image& image1() { return control<Image>(QStringLiteral("Image1")); }

    // Offscreen a drag ends at once, with no target; its object stays until the event loop
    // runs again, so the data it carried can still be asked for.
    QDrag* pressImage1() {
        QTest::mousePress(&image1(), GetParam(), Qt::ShiftModifier, QPoint(1, 1));
        // findChild gives null when the press started no drag, which the tests assert against
        // before using the result.
        return image1().findChild<QDrag*>();
    }
};

TEST_P(Form1DragOutTest, APressStartsACopyOnlyDragOfTheCheckedSlotsFolders) {
    const QString photos = m_tree.folder(QStringLiteral("usb/写真 #1"));
    form();
    dropFolder(2, photos);
    // Slot 1 gets a caption but stays unchecked, so its folder must not appear in the list.
    label(QStringLiteral("Label3(1)")).setCaption(m_tree.folder(QStringLiteral("usb/unchecked")));

    QDrag* drag = pressImage1();

    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->supportedActions(), Qt::DropActions(Qt::CopyAction));
    EXPECT_EQ(drag->mimeData()->formats(), QStringList{FolderDragData::uriListFormat});
    EXPECT_EQ(drag->mimeData()->data(FolderDragData::uriListFormat), fileUrls({m_start, photos}));
    // Lets the event loop run only after the data has been read, since the ended drag object is
    // kept until then.
    QApplication::processEvents();
}

// The slots are read when the target asks, not when the drag starts.
TEST_P(Form1DragOutTest, TheListShowsTheSlotsAsTheyAreWhenTheTargetAsks) {
    form();
    QDrag* drag = pressImage1();
    ASSERT_NE(drag, nullptr);

    // All three changes come after the drag has started: slot 0 is unchecked, and slot 2 is
    // pointed at the usb root and checked, so only m_usb may be listed.
    check(QStringLiteral("Check1(0)")).setValue(CheckState::Off);
    folderList(2).setPath(m_usb);
    check(QStringLiteral("Check1(2)")).setValue(CheckState::On);

    EXPECT_EQ(drag->mimeData()->data(FolderDragData::uriListFormat), fileUrls({m_usb}));
    QApplication::processEvents();
}

// The lambda turns each button into a readable test name.
INSTANTIATE_TEST_SUITE_P(Buttons, Form1DragOutTest,
                         ::testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton),
                         [](const auto& row) {
                             return row.param == Qt::LeftButton    ? "left"
                                    : row.param == Qt::RightButton ? "right"
                                                                   : "middle";
                         });

} // namespace
} // namespace brimline
