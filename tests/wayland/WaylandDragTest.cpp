// Brimline's drag-out between two native Wayland clients of weston: its window's drag handle
// as the source, a drop target in another program that takes file lists.

#include "tests/dragdrop/HelperProcess.h"
#include "tests/dragdrop/PointerDriver.h"
#include "tests/support/Polling.h"
#include "tests/wayland/WestonSession.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace brimline {
namespace {

using testing::waitFor;

// The frame of the first window that differs between two screens, outside `known` and the
// panel.
std::optional<QRect> newWindow(const QImage& before, const QImage& after, const QRect& known) {
    QRect changed;
    for (int y = WestonSession::panelHeight; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (!known.contains(x, y) && before.pixel(x, y) != after.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed.isEmpty() ? std::nullopt : std::optional<QRect>(changed);
}

class WaylandDragTest : public WestonTest {
protected:
    void SetUp() override {
        WestonTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkdir(QStringLiteral("写真 2024")));
        ASSERT_TRUE(QDir(m_root.path()).mkdir(QStringLiteral("music")));
    }

    QTemporaryDir m_root;
};

TEST_F(WaylandDragTest, WatchedFoldersReachANativeWaylandDropTarget) {
    const QString photos = m_root.filePath(QStringLiteral("写真 2024"));
    const QString music = m_root.filePath(QStringLiteral("music"));
    HelperProcess source(QStringLiteral(BRIMLINE_DRAG_SOURCE),
                         {"--at", "0,0", "--slot", "1:" + photos, "--slot", "0:" + music},
                         m_weston.clientEnvironment());
    // A Wayland client does not know where its window stands: the helpers' points are
    // relative to their windows, which are found on the screen.
    const QPoint handle = source.readyPoint();
    std::optional<QPoint> sourceClient;
    QImage withSource;
    ASSERT_TRUE(waitFor(
        [&] {
            return (sourceClient = WestonSession::findBrimline(withSource = WestonSession::grab()));
        },
        30000));
    const QRect sourceFrame = WestonSession::frameAround(*sourceClient, QSize(382, 454));

    HelperProcess target(QStringLiteral(BRIMLINE_DROP_TARGET), {"--at", "0,0"},
                         m_weston.clientEnvironment());
    const QPoint drop = target.readyPoint();
    std::optional<QRect> targetFrame;
    ASSERT_TRUE(waitFor(
        [&] { return (targetFrame = newWindow(withSource, WestonSession::grab(), sourceFrame)); },
        30000));
    ASSERT_FALSE(targetFrame->intersects(sourceFrame)) << "weston put the windows on each other";
    const QPoint targetClient =
        targetFrame->topLeft() + QPoint(WestonSession::frameBorder, WestonSession::titleBarHeight);

    ASSERT_TRUE(PointerDriver::drag(*sourceClient + handle, source, targetClient + drop, target))
        << "the pointer could not carry the drag to the target";
    ASSERT_FALSE(target.waitForLine(QStringLiteral("dropped")).isNull());
    EXPECT_EQ(target.linesAfter(QStringLiteral("uri")),
              QStringList{QString::fromLatin1(QUrl::fromLocalFile(photos).toEncoded())});
    EXPECT_EQ(target.linesAfter(QStringLiteral("offered")), QStringList{"copy"});
    EXPECT_TRUE(target.finish());
    EXPECT_TRUE(source.finish());
}

} // namespace
} // namespace brimline
