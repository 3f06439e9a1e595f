#include "Form1Fixture.h"
#include "core/MeasuringCycle.h"
#include "core/WalkerSizeProvider.h"
#include "core/walk/StrandedWalks.h"
#include "tests/support/Polling.h"
#include "tests/support/StuckFileSystem.h"
#include "window/controls/QtText.h"

#include <QTimer>
#include <chrono>

namespace brimline {
namespace {

using namespace std::chrono_literals;
using testkit::StuckFileSystem;

// The window with the real walker, its bound for a walk that stalls far below its own, and a
// slot that watches the share of a file system that stops answering.
class Form1StallTest : public testkit::Form1Fixture {
protected:
    Form1StallTest() { m_provider = WalkerSizeProvider::factory(2s); }

    void SetUp() override {
        if (!m_stuck.unavailable().isEmpty()) {
            GTEST_SKIP() << m_stuck.unavailable().toStdString();
        }
        m_tree.file(QStringLiteral("disk/start/a.bin"), 10);
        form();
        dropFolder(1, m_stuck.share());
        ASSERT_EQ(caption(QStringLiteral("Label3(1)")), m_stuck.share());
        ASSERT_EQ(check(QStringLiteral("Check1(1)")).value(), CheckState::On);
    }

    void TearDown() override {
        m_stuck.letGo();
        EXPECT_TRUE(testkit::waitFor([] { return StrandedWalks::count() == 0; }, 30'000));
    }

    // What the user does to watch the share again after its failure.
    void watchTheShareAgain() {
        check(QStringLiteral("Check1(1)")).setValue(CheckState::On);
        dropFolder(1, m_stuck.share());
        click(check(QStringLiteral("Check2")));
        ASSERT_TRUE(timer().isEnabled());
    }

    QString failureMessage() const {
        return toQString(overflowMessage(m_stuck.share().toStdString()));
    }

    StuckFileSystem m_stuck{m_tree.folder(QStringLiteral("disk/network"))};
};

TEST_F(Form1StallTest, AStuckFolderFailsTheCycleAndTheOtherSlotsMeasureOnceMonitoringResumes) {
    tick();

    EXPECT_EQ(m_messages.texts(), QStringList{failureMessage()});
    EXPECT_EQ(check(QStringLiteral("Check1(1)")).value(), CheckState::Off);
    EXPECT_EQ(check(QStringLiteral("Check2")).value(), CheckState::On);
    EXPECT_FALSE(timer().isEnabled());
    EXPECT_EQ(caption(QStringLiteral("Label1(0)")), QStringLiteral("10バイト"));

    m_tree.file(QStringLiteral("disk/start/b.bin"), 5);
    click(check(QStringLiteral("Check2")));
    ASSERT_TRUE(timer().isEnabled());
    tick();

    EXPECT_EQ(caption(QStringLiteral("Label1(0)")), QStringLiteral("15バイト"));
    EXPECT_EQ(m_messages.requests().size(), 1U);
    EXPECT_EQ(m_stuck.lookupsStuck(), 1);
}

// The user ticks the share again ten times after its failure: each cycle fails at once, no
// walk goes into the file system where the first still waits, and that one is all the
// program holds.
TEST_F(Form1StallTest, EachLaterCycleIntoTheStuckFileSystemFailsAtOnceWithoutANewWalk) {
    tick();
    ASSERT_EQ(m_messages.requests().size(), 1U);

    for (int i = 0; i < 10; ++i) {
        watchTheShareAgain();
        tick();
        EXPECT_EQ(check(QStringLiteral("Check1(1)")).value(), CheckState::Off);
    }

    EXPECT_EQ(m_messages.texts(), QStringList(11, failureMessage()));
    EXPECT_EQ(m_stuck.lookupsStuck(), 1) << "a later cycle walked into the stuck file system";
    EXPECT_EQ(StrandedWalks::count(), 1U);
}

TEST_F(Form1StallTest, AClickOnASlotsBoxDuringTheStallTakesEffectAfterTheFailure) {
    check(QStringLiteral("Check1(0)")).setValue(CheckState::Off); // the tick walks the share first
    showActive();
    CheckBox& box2 = check(QStringLiteral("Check1(2)"));
    ASSERT_EQ(box2.value(), CheckState::Off);
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(m_stuck.waitUntilStuck(30'000)) << "the walk never reached the stuck folder";
        click(box2);
        QCoreApplication::processEvents();
        EXPECT_EQ(box2.value(), CheckState::Off) << "the click took effect during the stall";
        clicked = true;
    });

    tick();

    ASSERT_TRUE(clicked);
    EXPECT_EQ(m_messages.texts(), QStringList{failureMessage()});
    QCoreApplication::processEvents();
    EXPECT_EQ(box2.value(), CheckState::On);
    EXPECT_EQ(check(QStringLiteral("Check1(1)")).value(), CheckState::Off);
}

} // namespace
} // namespace brimline
