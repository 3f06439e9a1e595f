/*
 * Checks MessageBox::show in two ways. MessageRecorder captures the call's request, so the first
 * test can check the text, caption, buttons, icon and parent without a box being read. The second
 * shows the real box and reads it from a zero-delay timer that fires inside the box's modal loop,
 * then presses OK so that show returns.
 */
#include "window/controls/MessageBox.h"

#include "tests/fakes/MessageRecorder.h"
#include "tests/support/QtPrinting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace brimline {
namespace {

TEST(MessageBoxTest, EveryMessageIsTextWithOneOkButtonNoIconAndTheApplicationsCaption) {
    testkit::MessageRecorder recorder;
    QWidget window;

    MessageBox::show(&window, QStringLiteral("one\r\ntwo"));

    ASSERT_EQ(recorder.requests().size(), 1U);
    const MessageRequest& request = recorder.requests().front();
    // The request carries the text exactly as passed, CRLF included.
    EXPECT_EQ(request.text, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(request.caption, QStringLiteral("brimline"));
    EXPECT_EQ(request.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(request.icon, QMessageBox::NoIcon);
    EXPECT_EQ(request.parent, &window);
}

// The real box, once: modal, read while it is open, dismissed with its OK button.
TEST(MessageBoxTest, TheRealBoxIsModalAndReturnsWhenOkIsPressed) {
    QWidget window;
    window.show();
    QString caption;
    QString text;
    QStringList buttons;
    QPixmap icon;
    bool modal = false;
    // Fires once the modal box runs its own event loop, so the box can be read while it is open.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        modal = box->isModal();
        caption = box->windowTitle();
        text = box->text();
        icon = box->iconPixmap();
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
        // Pressing OK ends the modal loop and lets show below return.
        box->button(QMessageBox::Ok)->click();
    });

    MessageBox::show(&window, QStringLiteral("<b>not bold</b>\r\nsecond line"));

    EXPECT_TRUE(modal);
    EXPECT_EQ(caption, QStringLiteral("brimline"));
    // In the real box CRLF becomes a single newline and the markup is kept as plain text.
    EXPECT_EQ(text, QStringLiteral("<b>not bold</b>\nsecond line"));
    EXPECT_EQ(buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(icon.isNull());
    // Once show returns, no modal widget is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace brimline
