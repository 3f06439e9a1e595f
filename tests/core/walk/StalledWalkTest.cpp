// The walker on the tests' own file system that stops answering: a walk none of whose calls
// returns for the stall bound fails, and is left behind; no later walk goes into that file
// system while it waits there, and no more than a few are ever left behind. A walk that keeps
// getting on, however slowly, is measured to the byte.
#include "core/walk/FolderWalker.h"
#include "core/walk/StrandedWalks.h"
#include "core/walk/WalkFailure.h"
#include "tests/support/Polling.h"
#include "tests/support/ProcessTools.h"
#include "tests/support/QtTemporaryTree.h"
#include "tests/support/StuckFileSystem.h"

#include <QCoreApplication>
#include <QProcess>
#include <array>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace brimline {
namespace {

using namespace std::chrono_literals;
using testkit::StuckFileSystem;
using testkit::waitFor;

// Short enough for the tests, long enough that a loaded machine does not take a walk that
// gets on for one that stalls.
constexpr std::chrono::milliseconds testBound = 2s;

class StalledWalkTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& stuck : m_stuck) {
            stuck->letGo();
        }
        // The walks left behind return once let go, and count no more.
        EXPECT_TRUE(waitFor([] { return StrandedWalks::count() == 0; }, 30'000));
    }

    // A stuck file system of the test's own; skips the test where none can be mounted.
    StuckFileSystem& mount(int steadyMilliseconds = 0) {
        m_stuck.push_back(std::make_unique<StuckFileSystem>(QString(), steadyMilliseconds));
        return *m_stuck.back();
    }

    static FolderWalker walker(std::chrono::milliseconds bound = testBound) {
        FolderWalker walker;
        walker.setStallBound(bound);
        return walker;
    }

    // What the walk threw, or an empty text when it measured the folder.
    static std::string failureOf(FolderWalker walker, const QString& folder) {
        try {
            (void)walker.totalBytes(folder.toStdString());
            return {};
        } catch (const WalkFailure& failure) {
            return failure.what();
        }
    }

    int m_argc = 1;
    char m_name[24] = "brimline_stalled_walks";
    char* m_argv[1] = {m_name};
    QCoreApplication m_application{m_argc, m_argv};
    std::vector<std::unique_ptr<StuckFileSystem>> m_stuck;
};

#define MOUNT_OR_SKIP(stuck, ...)                                                                  \
    StuckFileSystem& stuck = mount(__VA_ARGS__);                                                   \
    if (!stuck.unavailable().isEmpty()) {                                                          \
        GTEST_SKIP() << stuck.unavailable().toStdString();                                         \
    }

TEST_F(StalledWalkTest, AFolderThatStopsAnsweringFailsAfterTheBoundNamingTheFolder) {
    MOUNT_OR_SKIP(stuck);
    const auto start = std::chrono::steady_clock::now();

    const std::string failure = failureOf(walker(), stuck.share());

    EXPECT_GE(std::chrono::steady_clock::now() - start, testBound) << "failed before the bound";
    EXPECT_NE(failure.find(stuck.share().toStdString()), std::string::npos) << failure;
    EXPECT_NE(failure.find("stopped answering"), std::string::npos) << failure;
    EXPECT_EQ(stuck.lookupsStuck(), 1);
    EXPECT_EQ(StrandedWalks::count(), 1U);
}

// Twelve files each of whose status takes a second to come (two requests of half a second: the
// lookup and the status itself): the walk takes twelve seconds, four times its bound, and no call
// of it a third as long as the bound.
TEST_F(StalledWalkTest, AFolderThatAnswersSlowlyButSteadilyIsMeasuredExactly) {
    MOUNT_OR_SKIP(stuck, 500);
    constexpr std::chrono::milliseconds bound = 3s;
    const auto start = std::chrono::steady_clock::now();

    const std::uint64_t total = walker(bound).totalBytes(stuck.steady().toStdString());

    EXPECT_EQ(total, static_cast<std::uint64_t>(StuckFileSystem::steadyBytes));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 3 * bound)
        << "the walk was not slow enough to hold the bound to it";
    EXPECT_EQ(StrandedWalks::count(), 0U);
}

// A watched folder of the same name as the slow, steady one: the disc image reads both again,
// whole, after their walks, to join them. That reading answers as slowly as the walk did, and
// counts as its progress: the measurement ends with the joined image, not as stalled.
TEST_F(StalledWalkTest, ReadingASlowFolderAgainToJoinItCountsAsProgress) {
    MOUNT_OR_SKIP(stuck, 500);
    constexpr std::chrono::milliseconds bound = 3s;
    testkit::QtTemporaryTree tree;
    const QString steady = stuck.steady();
    const QString name = steady.mid(steady.lastIndexOf(QLatin1Char('/')) + 1);
    tree.file(name + QStringLiteral("/here"), 5);
    FolderWalker measuring = walker(bound);
    measuring.layOutDiscImage();

    EXPECT_EQ(measuring.totalBytes(tree.stdPath(name)), 5U);
    EXPECT_EQ(measuring.totalBytes(steady.toStdString()),
              static_cast<std::uint64_t>(StuckFileSystem::steadyBytes));

    const std::optional<image::DiscImage> joined = measuring.discImage();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->findings[image::FindingKind::merged].count, 2U);
    EXPECT_EQ(StrandedWalks::count(), 0U);
}

// Ten walks in a row into the file system where one waits: the first is left behind, the
// others fail at once without a lookup, and the process holds the one walk only.
TEST_F(StalledWalkTest, LaterWalksIntoTheStuckFileSystemFailAtOnceWithoutAWalk) {
    MOUNT_OR_SKIP(stuck);
    testkit::QtTemporaryTree tree;
    tree.file(QStringLiteral("elsewhere/file"), 77);
    ASSERT_FALSE(failureOf(walker(), stuck.share()).empty());
    const std::size_t threads = threadCount();
    const std::size_t descriptors = openDescriptorCount();

    for (int i = 0; i < 10; ++i) {
        const QString folder = i % 2 == 0 ? stuck.share() : stuck.steady();
        const std::string failure = failureOf(walker(), folder);
        EXPECT_NE(failure.find(folder.toStdString()), std::string::npos) << failure;
    }

    EXPECT_EQ(stuck.lookupsStuck(), 1) << "a later walk went into the stuck file system";
    EXPECT_EQ(StrandedWalks::count(), 1U);
    EXPECT_EQ(settledThreadCount(threads), threads);
    EXPECT_EQ(openDescriptorCount(), descriptors);
    // Another file system is still measured.
    EXPECT_EQ(walker().totalBytes(tree.path(QStringLiteral("elsewhere")).toStdString()), 77U);
}

TEST_F(StalledWalkTest, NoMoreWalksAreLeftBehindThanTheFixedNumber) {
    for (std::size_t i = 0; i <= StrandedWalks::most; ++i) {
        MOUNT_OR_SKIP(stuck);
    }
    for (std::size_t i = 0; i < StrandedWalks::most; ++i) {
        ASSERT_FALSE(failureOf(walker(), m_stuck[i]->share()).empty());
    }
    const std::size_t threads = threadCount();

    StuckFileSystem& last = *m_stuck.back();
    const std::string failure = failureOf(walker(), last.share());

    EXPECT_NE(failure.find(last.share().toStdString()), std::string::npos) << failure;
    EXPECT_EQ(last.lookupsStuck(), 0) << "a walk went into a file system beyond the bound";
    EXPECT_EQ(StrandedWalks::count(), StrandedWalks::most);
    EXPECT_EQ(settledThreadCount(threads), threads);
    // Once a walk left behind returns, its place is free again.
    m_stuck.front()->letGo();
    ASSERT_TRUE(waitFor([] { return StrandedWalks::count() < StrandedWalks::most; }, 30'000));
    last.letGo();
    EXPECT_EQ(walker().totalBytes(last.share().toStdString()),
              static_cast<std::uint64_t>(StuckFileSystem::totalBytes));
}

// folder-size fails the stalled folder after its --stall-seconds, saying why, with status 1.
TEST_F(StalledWalkTest, FolderSizeReportsAStalledFolderAsAFailure) {
    MOUNT_OR_SKIP(stuck);
    QProcess folderSize;
    folderSize.start(QStringLiteral(BRIMLINE_FOLDER_SIZE),
                     {QStringLiteral("--stall-seconds=1"), stuck.share()});

    ASSERT_TRUE(folderSize.waitForFinished(30'000)) << "folder-size did not end";
    EXPECT_EQ(folderSize.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(folderSize.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(folderSize.readAllStandardError());
    EXPECT_TRUE(said.startsWith(QStringLiteral("folder-size: "))) << said.toStdString();
    EXPECT_TRUE(said.contains(stuck.share())) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("for 1 s"))) << said.toStdString();
    EXPECT_TRUE(folderSize.readAllStandardOutput().isEmpty());
}

} // namespace
} // namespace brimline
