// Drags between native Wayland clients of weston: Brimline's drag handle to a drop target in
// another program, and a file manager's folder onto Brimline's folder label.

#include "tests/support/HelperProcess.h"
#include "tests/support/PointerDriver.h"
#include "tests/support/Polling.h"
#include "tests/wayland/WestonSession.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace brimline {
namespace {

using testkit::HelperProcess;
using testkit::PointerDriver;
using testkit::waitFor;

constexpr QSize brimlineClientSize(382, 454);
// Room left between windows and to the panel.
constexpr int gap = 10;

// A Wayland client does not know where its window stands, and weston puts each new window at
// a spot of its own choosing, which may cover another. So the windows are found on the
// screen, and the helper's window is moved beside Brimline's before anything is aimed at it.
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
        waitFor([&] { return (client = WestonSession::findBrimline(WestonSession::grab())); },
                30000);
        if (client) {
            m_brimline = WestonSession::frameAround(*client, brimlineClientSize);
        }
        return client;
    }

    // The client area of the helper's window once it has been moved beside Brimline's, clear
    // of it, wherever weston first put it.
    std::optional<QRect> placeHelperBeside() {
        constexpr int moves = 3;
        for (int move = 0;; ++move) {
            const std::optional<QRect> client = findSteadyHelper();
            if (!client) {
                return std::nullopt;
            }
            const QRect frame = WestonSession::frameAround(client->topLeft(), client->size());
            const QPoint spot = besideBrimline(frame.size());
            if (frame.topLeft() == spot) {
                return client;
            }
            if (move == moves || !WestonSession::moveWindow(frame, spot)) {
                return std::nullopt;
            }
        }
    }

    [[nodiscard]] std::string apart(const QRect& client) const {
        const auto text = [](const QRect& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                   std::to_string(r.width()) + "x" + std::to_string(r.height());
        };
        return "the helper's window (client area " + text(client) +
               ") stands on Brimline's (frame " + text(m_brimline) + ")";
    }

    QTemporaryDir m_root;
    QRect m_brimline;

private:
    // Found on two screens in a row at the same place.
    static std::optional<QRect> findSteadyHelper() {
        std::optional<QRect> previous;
        std::optional<QRect> client;
        const bool steady = waitFor(
            [&] {
                previous = client;
                client = WestonSession::findHelper(WestonSession::grab());
                return client && client == previous;
            },
            30000);
        return steady ? client : std::nullopt;
    }

    // Right of Brimline's window where the output has room, else left of it: the output is
    // wide enough for one of the two.
    [[nodiscard]] QPoint besideBrimline(QSize frame) const {
        const int right = m_brimline.right() + 1 + gap;
        const int x = right + frame.width() <= WestonSession::outputWidth
                          ? right
                          : m_brimline.left() - gap - frame.width();
        return {x, WestonSession::panelHeight + gap};
    }
};

TEST_F(WaylandDragTest, WatchedFoldersReachANativeWaylandDropTarget) {
    HelperProcess source =
        helper(QStringLiteral(BRIMLINE_DRAG_SOURCE),
               {"--slot", "1:" + folder("写真 2024"), "--slot", "0:" + folder("music")});
    const std::optional<QPoint> handle = source.readyPoint();
    ASSERT_TRUE(handle) << "Brimline did not announce its window";
    const std::optional<QPoint> sourceClient = findBrimline();
    ASSERT_TRUE(sourceClient) << "Brimline's window did not show";
    HelperProcess target = helper(QStringLiteral(BRIMLINE_DROP_TARGET), {});
    const std::optional<QPoint> drop = target.readyPoint();
    ASSERT_TRUE(drop) << "the drop target did not announce its window";
    const std::optional<QRect> targetClient = placeHelperBeside();
    ASSERT_TRUE(targetClient) << "the drop target's window did not show beside Brimline's";
    ASSERT_FALSE(targetClient->intersects(m_brimline)) << apart(*targetClient);

    ASSERT_TRUE(WestonSession::pointTo(*sourceClient + *handle));
    ASSERT_TRUE(PointerDriver::drag(*sourceClient + *handle, source,
                                    targetClient->topLeft() + *drop, target));
    ASSERT_FALSE(target.waitForLine(QStringLiteral("dropped")).isNull());
    EXPECT_EQ(
        target.linesAfter(QStringLiteral("uri")),
        QStringList{QString::fromLatin1(QUrl::fromLocalFile(folder("写真 2024")).toEncoded())});
    EXPECT_EQ(target.linesAfter(QStringLiteral("offered")), QStringList{"copy"});
    EXPECT_TRUE(target.finish());
    EXPECT_TRUE(source.finish());
}

TEST_F(WaylandDragTest, AFolderFromANativeWaylandProgramLandsOnAFolderLabel) {
    HelperProcess target = helper(QStringLiteral(BRIMLINE_LABEL_TARGET), {});
    const std::optional<QPoint> drop = target.readyPoint();
    ASSERT_TRUE(drop) << "Brimline did not announce its window";
    const std::optional<QPoint> targetClient = findBrimline();
    ASSERT_TRUE(targetClient) << "Brimline's window did not show";
    HelperProcess source =
        helper(QStringLiteral(BRIMLINE_DRAG_SOURCE), {"--url", folder("写真 2024")});
    const std::optional<QPoint> press = source.readyPoint();
    ASSERT_TRUE(press) << "the drag source did not announce its window";
    const std::optional<QRect> sourceClient = placeHelperBeside();
    ASSERT_TRUE(sourceClient) << "the drag source's window did not show beside Brimline's";
    ASSERT_FALSE(sourceClient->intersects(m_brimline)) << apart(*sourceClient);

    ASSERT_TRUE(WestonSession::pointTo(sourceClient->topLeft() + *press));
    ASSERT_TRUE(PointerDriver::drag(sourceClient->topLeft() + *press, source, *targetClient + *drop,
                                    target));
    EXPECT_EQ(target.waitForLine(QStringLiteral("label")), folder("写真 2024"));
    EXPECT_FALSE(source.waitForLine(QStringLiteral("result")).isNull());
    EXPECT_TRUE(target.finish());
    EXPECT_TRUE(source.finish());
}

} // namespace
} // namespace brimline
