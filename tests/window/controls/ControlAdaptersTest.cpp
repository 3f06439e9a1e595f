/*
 * Checks the event contracts of the window's control wrappers on real Qt widgets. It covers
 * whether setting a value in code raises the control's own event inside the set, what a user's
 * click does, and how option buttons in one container clear each other. It also covers when a text
 * box raises LostFocus and how a message it shows drops a press, and that labels take drops,
 * images report any button and timers tick only while enabled. Each test puts its controls on a
 * local parent window, records events into a vector or counter in order, and compares the record
 * at the end.
 */
#include "tests/fakes/MessageRecorder.h"
#include "window/controls/CheckBox.h"
#include "window/controls/Image.h"
#include "window/controls/Label.h"
#include "window/controls/OptionButton.h"
#include "window/controls/TextBox.h"
#include "window/controls/Timer.h"

#include <QApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace brimline {
namespace {

// The contract the window's handlers rely on: a value set in code raises the control's own
// event at once, nested inside the set; the current value raises nothing.

TEST(CheckBoxTest, SettingAnotherValueRaisesClickInsideTheSet) {
    QWidget window;
    CheckBox box(&window);
    std::vector<std::string> seen;
    // The handler records the value at the moment of the event, so the record shows both order and
    // state.
    box.onClick([&] { seen.push_back(box.value() == CheckState::On ? "on" : "off"); });

    box.setValue(CheckState::On);
    seen.emplace_back("returned"); // marks the return of the set
    // This set gives the current value, so it records nothing. That is why only "off" follows
    // "returned".
    box.setValue(CheckState::On);
    box.setValue(CheckState::Off);

    EXPECT_EQ(seen, (std::vector<std::string>{"on", "returned", "off"}));
}

TEST(CheckBoxTest, UserClickTogglesThenRaisesClick) {
    QWidget window;
    CheckBox box(&window);
    // The box is given a size so that the point (5, 10) clicked below lies inside it.
    box.resize(100, 20);
    std::vector<CheckState> seen;
    box.onClick([&] { seen.push_back(box.value()); });

    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 10));

    EXPECT_EQ(seen, (std::vector<CheckState>{CheckState::On, CheckState::Off}));
}

// inFrame has the frame as its parent and first and second have the window, so inFrame is in a
// different container from the other two.
struct OptionButtons : ::testing::Test {
    QWidget window;
    QWidget frame{&window};
    OptionButton inFrame{&frame};
    OptionButton first{&window};
    OptionButton second{&window};
    std::vector<std::string> clicks;

    OptionButtons() {
        inFrame.onClick([this] { clicks.push_back("inFrame"); });
        first.onClick([this] { clicks.push_back("first"); });
        second.onClick([this] { clicks.push_back(second.value() ? "second on" : "second off"); });
        // Only second is clicked by mouse, so only second needs a size that holds the point (5,
        // 10).
        second.resize(100, 20);
    }
};

TEST_F(OptionButtons, SelectingClearsOnlyTheSameContainerWithoutTheirClicks) {
    inFrame.setValue(true);
    first.setValue(true);
    // Traced: inFrame stays on because it is in another container. first is cleared when second
    // turns on, yet no second "first" is recorded, so clearing raises nothing.
    second.setValue(true);

    EXPECT_EQ(clicks, (std::vector<std::string>{"inFrame", "first", "second on"}));
    EXPECT_TRUE(inFrame.value());
    EXPECT_FALSE(first.value());
    EXPECT_TRUE(second.value());
}

TEST_F(OptionButtons, ClearingOrReselectingRaisesNothing) {
    second.setValue(true);
    second.setValue(true);
    // Setting second on again and then off adds nothing, so the record holds only the first
    // "second on".
    second.setValue(false);

    EXPECT_EQ(clicks, (std::vector<std::string>{"second on"}));
    EXPECT_FALSE(second.value());
}

TEST_F(OptionButtons, UserClickSelectsAndNeverClears) {
    first.setValue(true);
    // Drops the record of the setup, so only the two user clicks below are checked.
    clicks.clear();

    QTest::mouseClick(&second, Qt::LeftButton, {}, QPoint(5, 10));
    // A click on the selected button neither clears it nor raises another click.
    QTest::mouseClick(&second, Qt::LeftButton, {}, QPoint(5, 10));

    EXPECT_EQ(clicks, (std::vector<std::string>{"second on"}));
    EXPECT_TRUE(second.value());
    EXPECT_FALSE(first.value());
}

TEST(TextBoxTest, LostFocusWhenAnotherControlTakesTheFocus) {
    QWidget window;
    TextBox box(&window);
    TextBox other(&window);
    int lost = 0;
    box.onLostFocus([&] {
        ++lost;
        return LostFocusResult::Quiet;
    });
    window.show();
    // Making the window active lets the setFocus calls below move real focus and send focus-out
    // events.
    QApplication::setActiveWindow(&window);

    box.setFocus(Qt::TabFocusReason);
    other.setFocus(Qt::TabFocusReason);

    EXPECT_EQ(lost, 1);
}

// A message shown by LostFocus takes the release of the press that moved the focus; the press
// itself is dropped, and only that press.
TEST(TextBoxTest, APressLeavingTheBoxIsDroppedWhenLostFocusShowsAMessage) {
    // Counts message requests through requests(), so the test can see that exactly one message was
    // shown.
    testkit::MessageRecorder messages;
    QWidget window;
    TextBox box(&window);
    QPushButton button(&window);
    button.setGeometry(0, 40, 80, 20);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    bool speaks = false;
    box.onLostFocus([&] {
        if (!speaks) {
            return LostFocusResult::Quiet;
        }
        MessageBox::show(&window, QStringLiteral("read me"));
        return LostFocusResult::ShowedMessage;
    });
    window.show();
    QApplication::setActiveWindow(&window);
    // The press must reach an active window, or the focus change and the press it moves would not
    // happen as a user's would.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    box.setFocus();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);

    speaks = true;
    box.setFocus();
    // Now LostFocus shows a message, and the click is dropped. The counter stays at 1 and one
    // message is recorded.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(messages.requests().size(), 1U);

    // The wheel moves the focus by mouse too, with no press to drop: the next press counts.
    box.setFocus();
    button.setFocus(Qt::MouseFocusReason);
    // Handles the events pending from the focus change before the press, so that press counts as a
    // new one.
    QApplication::processEvents();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST(LabelTest, DropRaisesTheDropEventWithWhatWasDropped) {
    QWidget window;
    Label label(&window);
    QStringList received;
    label.onDrop([&](const QMimeData& data) {
        received << (data.hasUrls() ? data.urls().first().toLocalFile() : data.text());
    });
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a"))});
    QMimeData text;
    text.setText(QStringLiteral("words"));

    // Each payload gets an enter and then a drop. The enter must be accepted, because a drag only
    // goes on to the drop when its enter is accepted.
    for (const QMimeData* data : {&files, &text}) {
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(&label, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(&label, &drop);
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    }
    // Lets any queued handling of the drops run before received is checked.
    QApplication::processEvents();

    EXPECT_EQ(received, (QStringList{QStringLiteral("/tmp/a"), QStringLiteral("words")}));
    EXPECT_TRUE(label.acceptDrops());
}

TEST(ImageTest, AnyButtonDownRaisesMouseDown) {
    QWidget window;
    Image image(&window);
    // At 18 by 15, the point (17, 14) is the bottom-right pixel and still inside the image.
    image.resize(18, 15);
    int downs = 0;
    image.onMouseDown([&] { ++downs; });

    QTest::mousePress(&image, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mousePress(&image, Qt::RightButton, Qt::ShiftModifier, QPoint(17, 14));

    EXPECT_EQ(downs, 2);
}

TEST(TimerTest, RaisesTimerOnlyWhileEnabled) {
    // elapse() drives the timer by hand, so the test never waits the 2000 ms.
    Timer timer(2000, nullptr);
    int ticks = 0;
    timer.onTimer([&] { ++ticks; });

    // Traced: before setEnabled(true) the elapse raises nothing, the enabled one ticks once, and
    // the one after disabling raises nothing again, so the count is 1.
    timer.elapse();
    timer.setEnabled(true);
    timer.elapse();
    timer.setEnabled(false);
    timer.elapse();

    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer.interval(), 2000);
}

} // namespace
} // namespace brimline
