#include "window/controls/Timer.h"

#include "window/controls/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace brimline {
namespace {

// Presses OK on the open message, as the user does when done reading it.
void pressOk() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->button(QMessageBox::Ok)->click();
}

class TimerWhileMessageTest : public ::testing::Test {
protected:
    TimerWhileMessageTest() {
        m_timer.onTimer([this] {
            ++m_ticks;
            m_tickedWhileOpen = m_tickedWhileOpen || MessageBox::isOpen();
        });
        m_timer.setEnabled(true);
    }

    // Shows the real message; while it is open, `whileOpen` runs and then OK is pressed.
    void showMessage(const std::function<void()>& whileOpen) {
        QTimer::singleShot(0, [&] {
            whileOpen();
            pressOk();
        });
        MessageBox::show(&m_window, QStringLiteral("message"));
    }

    QWidget m_window;
    Timer m_timer{2000, nullptr};
    int m_ticks = 0;
    bool m_tickedWhileOpen = false;
};

TEST_F(TimerWhileMessageTest, TicksThatFallDueWhileAMessageIsOpenRunOnceAfterItCloses) {
    showMessage([this] {
        m_timer.elapse();
        m_timer.elapse();
        m_timer.elapse();
    });
    EXPECT_EQ(m_ticks, 0) << "not inside the handler that showed the message either";

    QApplication::processEvents();

    EXPECT_EQ(m_ticks, 1);
    EXPECT_FALSE(m_tickedWhileOpen);
    QApplication::processEvents();
    EXPECT_EQ(m_ticks, 1) << "missed ticks are not made up";
}

// The held-back tick starts the interval afresh: the next one comes a whole interval later,
// not at the old pace, close behind it.
TEST_F(TimerWhileMessageTest, TheIntervalStartsAfreshWithTheHeldBackTick) {
    showMessage([this] {
        QTest::qWait(600);
        m_timer.elapse();
    });
    ASSERT_LT(m_timer.remainingTime(), 1500);

    QApplication::processEvents();

    EXPECT_EQ(m_ticks, 1);
    EXPECT_GT(m_timer.remainingTime(), 1700);
}

TEST_F(TimerWhileMessageTest, ATickDueUnderANestedMessageWaitsForTheOuterOneToClose) {
    showMessage([this] {
        m_timer.elapse();
        showMessage([] {});
        QApplication::processEvents();
        EXPECT_EQ(m_ticks, 0);
    });
    QApplication::processEvents();
    EXPECT_EQ(m_ticks, 1);
    EXPECT_FALSE(m_tickedWhileOpen);
}

TEST_F(TimerWhileMessageTest, ATimerStoppedWhileTheMessageIsOpenRunsNoTickAfterIt) {
    showMessage([this] {
        m_timer.elapse();
        m_timer.setEnabled(false);
    });
    QApplication::processEvents();
    EXPECT_EQ(m_ticks, 0);
}

// The real timer: its timeouts while the real message is open are held back.
TEST(TimerRealIntervalTest, ATimeoutDuringAnOpenMessageRunsRightAfterItCloses) {
    QWidget window;
    Timer timer(50, nullptr);
    int ticks = 0;
    bool tickedWhileOpen = false;
    timer.onTimer([&] {
        ++ticks;
        tickedWhileOpen = tickedWhileOpen || MessageBox::isOpen();
    });
    QTimer closer;
    closer.setSingleShot(true);
    closer.callOnTimeout(&pressOk);
    timer.setEnabled(true);
    QTimer::singleShot(0, [&] { closer.start(300); });

    MessageBox::show(&window, QStringLiteral("message"));
    const int ticksWhenClosed = ticks;
    QApplication::processEvents();

    EXPECT_FALSE(tickedWhileOpen);
    EXPECT_EQ(ticksWhenClosed, 0);
    EXPECT_GE(ticks, 1);
}

} // namespace
} // namespace brimline
