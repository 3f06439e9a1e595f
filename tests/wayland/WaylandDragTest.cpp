// Drags between native Wayland clients of weston: Brimline's drag handle to a drop target in
// another program, and a file manager's folder onto Brimline's folder label.

#include "tests/support/Polling.h"
#include "tests/wayland/WestonSession.h"
#include "tests/window/dragout/HelperProcess.h"
#include "tests/window/dragout/PointerDriver.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace brimline {
namespace {

using testkit::waitFor;

constexpr QSize brimlineClientSize(382, 454);

// Where the pixels differ between two screens, below the panel and outside `known`.
QRect changedArea(const QImage& before, const QImage& after, const QRect& known) {
    QRect changed;
    for (int y = WestonSession::panelHeight; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (!known.contains(x, y) && before.pixel(x, y) != after.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed;
}

// A Wayland client does not know where its window stands, so the helpers' points are
// relative to their windows; the windows are found on the screen.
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

    [[nodiscard]] QString folder(const QString& name) const { return m_root.filePath(name); }

    HelperProcess helper(const QString& program, const QStringList& arguments) {
        return {program, QStringList{"--at", "0,0"} + arguments, m_weston.clientEnvironment()};
    }

    // The client area of the Brimline window on the screen; the frame it takes is known from
    // then on.
    std::optional<QPoint> findBrimline() {
        std::optional<QPoint> client;
        waitFor(
            [&] {
                return (client = WestonSession::findBrimline(m_screen = WestonSession::grab()));
            },
            30000);
        if (client) {
            m_known = WestonSession::frameAround(*client, brimlineClientSize);
        }
        return client;
    }

    // The frame of the window that has appeared since, once it has stopped changing.
    std::optional<QRect> findNewWindow() {
        QRect previous;
        QRect frame;
        const bool steady = waitFor(
            [&] {
                previous = frame;
                frame = changedArea(m_screen, WestonSession::grab(), m_known);
                return !frame.isEmpty() && frame == previous;
            },
            30000);
        return steady ? std::optional<QRect>(frame) : std::nullopt;
    }

    static QPoint clientOf(const QRect& frame) {
        return frame.topLeft() + QPoint(WestonSession::frameBorder, WestonSession::titleBarHeight);
    }

    [[nodiscard]] std::string apart(const QRect& frame) const {
        const auto text = [](const QRect& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                   std::to_string(r.width()) + "x" + std::to_string(r.height());
        };
        return "weston put the new window (" + text(frame) + ") on Brimline's (" + text(m_known) +
               ")";
    }

    QTemporaryDir m_root;
    QImage m_screen;
    QRect m_known;
};

// Disabled with the maximize test in WaylandSessionTest: these two depend on where weston
// places each new window, which changes with what ran before and with the machine's load; on
// a quiet machine the windows overlap and the drag cannot be aimed. To be made independent of
// placement before they run again.
TEST_F(WaylandDragTest, DISABLED_WatchedFoldersReachANativeWaylandDropTarget) {
    HelperProcess source =
        helper(QStringLiteral(BRIMLINE_DRAG_SOURCE),
               {"--slot", "1:" + folder("写真 2024"), "--slot", "0:" + folder("music")});
    const QPoint handle = source.readyPoint();
    const std::optional<QPoint> sourceClient = findBrimline();
    ASSERT_TRUE(sourceClient) << "Brimline's window did not show";
    HelperProcess target = helper(QStringLiteral(BRIMLINE_DROP_TARGET), {});
    const QPoint drop = target.readyPoint();
    const std::optional<QRect> targetFrame = findNewWindow();
    ASSERT_TRUE(targetFrame) << "the drop target's window did not show";
    ASSERT_FALSE(targetFrame->intersects(m_known)) << apart(*targetFrame);

    ASSERT_TRUE(
        PointerDriver::drag(*sourceClient + handle, source, clientOf(*targetFrame) + drop, target))
        << "the pointer could not carry the drag to the target";
    ASSERT_FALSE(target.waitForLine(QStringLiteral("dropped")).isNull());
    EXPECT_EQ(
        target.linesAfter(QStringLiteral("uri")),
        QStringList{QString::fromLatin1(QUrl::fromLocalFile(folder("写真 2024")).toEncoded())});
    EXPECT_EQ(target.linesAfter(QStringLiteral("offered")), QStringList{"copy"});
    EXPECT_TRUE(target.finish());
    EXPECT_TRUE(source.finish());
}

TEST_F(WaylandDragTest, DISABLED_AFolderFromANativeWaylandProgramLandsOnAFolderLabel) {
    HelperProcess target = helper(QStringLiteral(BRIMLINE_LABEL_TARGET), {});
    const QPoint drop = target.readyPoint();
    const std::optional<QPoint> targetClient = findBrimline();
    ASSERT_TRUE(targetClient) << "Brimline's window did not show";
    HelperProcess source =
        helper(QStringLiteral(BRIMLINE_DRAG_SOURCE), {"--url", folder("写真 2024")});
    const QPoint press = source.readyPoint();
    const std::optional<QRect> sourceFrame = findNewWindow();
    ASSERT_TRUE(sourceFrame) << "the drag source's window did not show";
    ASSERT_FALSE(sourceFrame->intersects(m_known)) << apart(*sourceFrame);

    ASSERT_TRUE(
        PointerDriver::drag(clientOf(*sourceFrame) + press, source, *targetClient + drop, target))
        << "the pointer could not carry the drag to the target";
    EXPECT_EQ(target.waitForLine(QStringLiteral("label")), folder("写真 2024"));
    EXPECT_FALSE(source.waitForLine(QStringLiteral("result")).isNull());
    EXPECT_TRUE(target.finish());
    EXPECT_TRUE(source.finish());
}

} // namespace
} // namespace brimline
