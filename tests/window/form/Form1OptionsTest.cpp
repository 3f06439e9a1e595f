/*
 * Tests the two option boxes. Check2 pauses monitoring: Timer1 is disabled and ticks measure
 * nothing until the box is clicked again. Check3 sets and clears the stays-on-top flag on the same
 * native window, without hiding or moving it.
 */
#include "Form1Fixture.h"

#include <QWindow>

namespace brimline {
namespace {

using testkit::Form1Fixture;

class Form1OptionsTest : public Form1Fixture {};

TEST_F(Form1OptionsTest, ThePauseBoxStopsAndResumesTheMeasuringCycles) {
    m_tree.file(QStringLiteral("disk/start/a.bin"), 5);
    form();
    click(check(QStringLiteral("Check2")));
    EXPECT_FALSE(timer().isEnabled());
    tick();
    // While paused, the tick left the 5-byte folder unmeasured.
    EXPECT_EQ(caption(QStringLiteral("Label1(0)")), QString());

    click(check(QStringLiteral("Check2")));
    EXPECT_TRUE(timer().isEnabled());
    tick();
    EXPECT_EQ(caption(QStringLiteral("Label1(0)")), QStringLiteral("5バイト"));
}

TEST_F(Form1OptionsTest, TheTopmostBoxSetsTheStaysOnTopHintWithoutRecreatingOrMovingTheWindow) {
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    // Kept so the test can show afterwards that toggling did not replace the native window.
    QWindow* window = form().windowHandle();
    const QRect place = form().geometry();

    click(check(QStringLiteral("Check3")));
    EXPECT_TRUE(window->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form().windowFlags() & Qt::WindowStaysOnTopHint);

    click(check(QStringLiteral("Check3")));
    EXPECT_FALSE(window->flags() & Qt::WindowStaysOnTopHint);

    EXPECT_EQ(form().windowHandle(), window);
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().geometry(), place);
}

} // namespace
} // namespace brimline
