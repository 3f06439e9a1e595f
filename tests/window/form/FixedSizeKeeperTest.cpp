#include "window/form/FixedSizeKeeper.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace brimline {
namespace {

constexpr QSize fixedSize(382, 454);

// Qt's offscreen platform honours a maximize by giving the window the whole screen, as a
// Wayland compositor insists on doing; left alone, the window would stay maximized there.
class FixedSizeKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.setFixedSize(fixedSize);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    void maximize() { m_window.windowHandle()->setWindowStates(Qt::WindowMaximized); }

    bool isBackAtItsSize() {
        return QTest::qWaitFor([&] {
            return !(m_window.windowHandle()->windowStates() & Qt::WindowMaximized) &&
                   m_window.size() == fixedSize && m_window.maximumSize() == fixedSize;
        });
    }

    QWidget m_window;
};

TEST_F(FixedSizeKeeperTest, AMaximizedWindowComesBackToItsFixedSizeAndStaysFixed) {
    new FixedSizeKeeper(m_window);
    maximize();
    EXPECT_TRUE(isBackAtItsSize());
    EXPECT_EQ(m_window.minimumSize(), fixedSize);
    // And again: the keeper is ready for the next maximize.
    maximize();
    EXPECT_TRUE(isBackAtItsSize());
}

} // namespace
} // namespace brimline
