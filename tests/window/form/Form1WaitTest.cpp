#include "Form1Fixture.h"
#include "tests/fakes/GatedFolderSizes.h"
#include "tests/support/StuckFileSystem.h"

#include <QCursor>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

namespace brimline {
namespace {

using testkit::Form1Fixture;
using testkit::GatedFolderSizes;

// The window measuring through a gate that the test opens: while the walk waits there, the
// window's event loop runs and the test acts on the window as a user would.
class Form1WaitTest : public Form1Fixture {
protected:
    Form1WaitTest() { m_provider = m_sizes.factory(); }

    // One tick whose walk waits at the gate while `during` runs, then goes on.
    void tickWhile(const std::function<void()>& during) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(m_sizes.waitForMeasurement(30'000)) << "no walk waits at the gate";
            during();
            ran = true;
            m_sizes.open();
        });
        tick();
        EXPECT_TRUE(ran) << "the tick did not wait for its walk with the event loop running";
    }

    // A turn of the wheel over a widget, as the window system hands it to the window.
    void turnWheel(QWidget& widget) {
        QWindow* window = form().windowHandle();
        const QPointF at = widget.mapTo(&form(), widget.rect().center());
        QWheelEvent wheel(at, form().mapToGlobal(at), {}, QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &wheel);
    }

    GatedFolderSizes m_sizes;
};

TEST_F(Form1WaitTest, InputDuringAWalkReachesTheWindowAfterTheCycleInItsOrder) {
    for (int i = 0; i < 40; ++i) {
        m_tree.folder(QStringLiteral("disk/start/folder %1").arg(i, 2, 10, QLatin1Char('0')));
    }
    const QString photos = m_tree.folder(QStringLiteral("usb/photos"));
    m_sizes.set(m_start.toStdString(), 1234);
    showActive();
    CheckBox& box1 = check(QStringLiteral("Check1(1)"));
    CheckBox& box2 = check(QStringLiteral("Check1(2)"));
    box2.setFocus(Qt::OtherFocusReason);
    QScrollBar& scroll = *folderList(0).verticalScrollBar();
    ASSERT_GT(scroll.maximum(), 0);
    const int scrolledAtFirst = scroll.value();

    tickWhile([&] {
        // In this order: a drop checks slot 1 with the folder, and the click unchecks it; the
        // other way round the click would check it and the drop leave it checked.
        dropFolder(1, photos);
        click(box1);
        QTest::keyClick(&box2, Qt::Key_Space);
        turnWheel(folderList(0));
        QCoreApplication::processEvents();
        EXPECT_EQ(caption(QStringLiteral("Label3(1)")), QString());
        EXPECT_EQ(box1.value(), CheckState::Off);
        EXPECT_EQ(box2.value(), CheckState::Off);
        EXPECT_EQ(scroll.value(), scrolledAtFirst);
    });

    // The cycle has ended with its own results; the input comes next, from the event loop.
    EXPECT_EQ(caption(QStringLiteral("Label1(0)")), QStringLiteral("1,234バイト"));
    EXPECT_EQ(caption(QStringLiteral("Label3(1)")), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(caption(QStringLiteral("Label3(1)")), photos);
    EXPECT_EQ(box1.value(), CheckState::Off);
    EXPECT_EQ(box2.value(), CheckState::On);
    EXPECT_NE(scroll.value(), scrolledAtFirst);
    EXPECT_TRUE(m_messages.requests().empty());
}

TEST_F(Form1WaitTest, ATickThatFallsDueDuringAWalkRunsOnceAfterTheCycle) {
    m_sizes.set(m_start.toStdString(), 10);
    form();

    tickWhile([&] {
        timer().elapse();
        timer().elapse();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_sizes.measured().size(), 1U) << "a tick ran inside the waiting one";
    });
    EXPECT_EQ(m_sizes.measured().size(), 1U);
    QCoreApplication::processEvents();

    EXPECT_EQ(m_sizes.measured().size(), 2U);
    EXPECT_EQ(caption(QStringLiteral("Label1(0)")), QStringLiteral("10バイト"));
}

TEST_F(Form1WaitTest, ALongWalkShowsTheBusyCursorUntilTheCycleEnds) {
    m_sizes.set(m_start.toStdString(), 10);
    showActive();

    tickWhile([&] {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "busy before half a second";
        QTest::qWait(800);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    });

    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The failure message of a long walk takes the user's click with the usual pointer.
TEST_F(Form1WaitTest, AFailureAfterALongWalkShowsItsMessageWithoutTheBusyCursor) {
    std::optional<Qt::CursorShape> cursorAtMessage;
    m_messages.whileOpen([&](const MessageRequest&) {
        const QCursor* cursor = QApplication::overrideCursor();
        cursorAtMessage = cursor != nullptr ? cursor->shape() : Qt::ArrowCursor;
    });
    form(); // the start folder has no size: its walk fails

    tickWhile([] { QTest::qWait(800); });

    ASSERT_EQ(m_messages.requests().size(), 1U);
    EXPECT_EQ(cursorAtMessage, Qt::ArrowCursor);
    EXPECT_EQ(check(QStringLiteral("Check2")).value(), CheckState::On);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace brimline

namespace brimline {
namespace {

using testkit::StuckFileSystem;

class Form1StuckFolderTest : public testkit::Form1Fixture {};

// A folder on a file system that stops answering: the tick's walk hangs in the kernel while
// the window's event loop goes on, and once the file system answers the total is exact.
TEST_F(Form1StuckFolderTest, AWalkStuckInTheFileSystemLeavesTheLoopRunningAndIsExactOnceLetGo) {
    StuckFileSystem stuck(m_tree.folder(QStringLiteral("disk/network")));
    if (!stuck.unavailable().isEmpty()) {
        GTEST_SKIP() << stuck.unavailable().toStdString();
    }
    form();
    check(QStringLiteral("Check1(0)")).setValue(CheckState::Off); // only the share is walked
    dropFolder(1, stuck.share());
    ASSERT_EQ(caption(QStringLiteral("Label3(1)")), stuck.share());
    bool stuckSeen = false;
    bool loopRan = false;
    QTimer::singleShot(0, [&] {
        stuckSeen = stuck.waitUntilStuck(30'000);
        QTimer::singleShot(0, [&] { loopRan = true; });
        QTest::qWait(200);
        stuck.letGo();
    });

    tick();

    EXPECT_TRUE(stuckSeen) << "the walk never reached the stuck folder";
    EXPECT_TRUE(loopRan);
    EXPECT_EQ(caption(QStringLiteral("Label1(1)")), QStringLiteral("1,334バイト"));
    EXPECT_TRUE(m_messages.requests().empty());
}

} // namespace
} // namespace brimline
