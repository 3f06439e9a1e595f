// The real program in a Wayland session (weston, see WestonSession). Weston leaves the title
// bar to Qt, whose maximize button is the one that used to end the program's connection.

#include "tests/support/EndProcess.h"
#include "tests/support/Polling.h"
#include "tests/support/StuckFileSystem.h"
#include "tests/wayland/WestonSession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <utility>

namespace brimline {
namespace {

using testkit::waitFor;

// The window's client area at 96 dpi (5730 x 6810 twips), and inside it the box that keeps
// the window on top.
constexpr QSize clientSize(382, 454);
constexpr QPoint topmostBox(264 + 8, 3 + 8);

// Whether two screens agree everywhere below the panel but inside the given rectangle.
bool sameOutside(const QImage& a, const QImage& b, const QRect& inside) {
    for (int y = WestonSession::panelHeight; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!inside.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// The centre of a button in Qt's title bar, counted from the right: close (0), then maximize
// (1), each 18 pixels wide and 5 apart, the first 8 from the frame's right edge.
QPoint titleBarButton(const QRect& frame, int fromRight) {
    return {frame.right() + 1 - 8 - fromRight * (18 + 5) - 9, frame.top() + 15};
}

class WaylandSessionTest : public WestonTest {
protected:
    void TearDown() override { testkit::endProcess(m_program); }

    // Starts Brimline in the session, in its own start folder or the given one; `platform`
    // empty leaves the choice to the program.
    void startProgram(const QString& platform, const QString& startFolder = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QProcessEnvironment client = m_weston.clientEnvironment();
        for (const QString& name : client.keys()) {
            environment.insert(name, client.value(name));
        }
        // Under LeakSanitizer, the system libraries' own leaks (see the file) are not Brimline's.
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions=" BRIMLINE_LSAN_SUPPRESSIONS));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!platform.isEmpty()) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        }
        // The requests a native Wayland client sends and the events it gets, one a line.
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("1"));
        // A walk that hangs stays a hang for the test's length, even on a loaded machine: the
        // failure message of a stall would stand in the way of the close that the test checks.
        environment.insert(QStringLiteral("BRIMLINE_STALL_SECONDS"), QStringLiteral("3600"));
        m_program.setProcessEnvironment(environment);
        m_program.setWorkingDirectory(startFolder.isEmpty() ? m_startFolder.path() : startFolder);
        // Into a file, which never fills up as a pipe the test does not read would.
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.setStandardOutputFile(m_outputFolder.filePath(QStringLiteral("output")));
        m_program.start(qEnvironmentVariable("BRIMLINE_PROGRAM"), {});
        ASSERT_TRUE(m_program.waitForStarted(10000)) << m_program.errorString().toStdString();
    }

    // Starts Brimline as a native Wayland client; where its window's client area stands, once
    // it shows.
    std::optional<QPoint> startNatively(const QString& startFolder = {}) {
        startProgram(QStringLiteral("wayland"), startFolder);
        std::optional<QPoint> client;
        waitFor([&] { return (client = WestonSession::findBrimline(WestonSession::grab())); },
                30000);
        return client;
    }

    // Clicks the close button of Qt's title bar: the program ends at once, with status 0, and
    // its window leaves the screen.
    void closeInTheTitleBarAndExpectTheEnd(const QPoint& client) {
        ASSERT_TRUE(WestonSession::click(
            titleBarButton(WestonSession::frameAround(client, clientSize), 0)));
        ASSERT_TRUE(m_program.waitForFinished(10000))
            << "the program still ran 10 s after its window was closed";
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << programOutput().toStdString();
        EXPECT_EQ(m_program.exitCode(), 0) << programOutput().toStdString();
        EXPECT_FALSE(WestonSession::findBrimline(WestonSession::grab()));
    }

    [[nodiscard]] QString programOutput() const {
        QFile file(m_outputFolder.filePath(QStringLiteral("output")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    QTemporaryDir m_startFolder;
    QTemporaryDir m_outputFolder;
    QProcess m_program;
};

TEST_F(WaylandSessionTest, WithAnXDisplayAtHandTheProgramTakesTheX11Platform) {
    startProgram({});
    QProcess xwininfo;
    EXPECT_TRUE(waitFor(
        [&] {
            xwininfo.start(QStringLiteral("xwininfo"),
                           {QStringLiteral("-name"), QStringLiteral("Brimline v1.06")});
            return xwininfo.waitForFinished(5000) && xwininfo.exitCode() == 0;
        },
        30000))
        << "no X11 window of the program: " << programOutput().toStdString();
    // Placed where the layout says, which a Wayland client could not do.
    const QString info = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Absolute upper-left X:\\s+319\\b"))))
        << info.toStdString();
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Absolute upper-left Y:\\s+186\\b"))))
        << info.toStdString();
}

TEST_F(WaylandSessionTest, CloseInQtsOwnTitleBarEndsTheProgram) {
    const std::optional<QPoint> client = startNatively();
    ASSERT_TRUE(client) << "the window did not appear on weston: " << programOutput().toStdString();

    closeInTheTitleBarAndExpectTheEnd(*client);
}

// Started in a folder on a file system that stops answering, the first tick's walk hangs: the
// window stays on the screen, and Qt's own close button still ends the program.
TEST_F(WaylandSessionTest, WhileItsWalkHangsTheWindowStaysAndClosesOnRequest) {
    testkit::StuckFileSystem stuck;
    if (!stuck.unavailable().isEmpty()) {
        GTEST_SKIP() << stuck.unavailable().toStdString();
    }
    const std::optional<QPoint> client = startNatively(stuck.share());
    ASSERT_TRUE(client) << "the window did not appear on weston: " << programOutput().toStdString();
    ASSERT_TRUE(stuck.waitUntilStuck(30000)) << "the walk did not reach the stuck folder";
    QThread::msleep(2000);
    EXPECT_EQ(WestonSession::findBrimline(WestonSession::grab()), client);
    ASSERT_EQ(m_program.state(), QProcess::Running) << programOutput().toStdString();

    closeInTheTitleBarAndExpectTheEnd(*client);
}

TEST_F(WaylandSessionTest, MaximizeInQtsOwnTitleBarLeavesTheWindowAliveAndItsSizeAlone) {
    const std::optional<QPoint> client = startNatively();
    ASSERT_TRUE(client) << "the window did not appear on weston: " << programOutput().toStdString();
    const QRect frame = WestonSession::frameAround(*client, clientSize);
    // The screen to come back to: outside the window, the same on two grabs in a row.
    QImage before = WestonSession::grab();
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage now = WestonSession::grab();
            return sameOutside(std::exchange(before, now), now, frame);
        },
        10000));
    const QPoint maximize = titleBarButton(frame, 1);

    ASSERT_TRUE(WestonSession::click(maximize));
    // The window may grow for a moment; it must come back to its place and size and stay.
    QElapsedTimer sinceClick;
    sinceClick.start();
    const bool settled = waitFor(
        [&] {
            if (m_program.state() != QProcess::Running) {
                return true;
            }
            const QImage after = WestonSession::grab();
            return sinceClick.elapsed() > 2000 && WestonSession::findBrimline(after) == client &&
                   sameOutside(before, after, frame);
        },
        20000);
    ASSERT_EQ(m_program.state(), QProcess::Running)
        << "the program ended after maximize was clicked: " << programOutput().toStdString();
    EXPECT_TRUE(settled) << "the window did not come back to its size and place";
    // The click did maximize: the program asked for it, weston gave the window the whole
    // output below its panel, and the program asked to be a normal window again.
    const QString output = programOutput();
    const qsizetype asked = output.indexOf(
        QRegularExpression(QStringLiteral("-> xdg_toplevel@\\d+\\.set_maximized\\(")));
    ASSERT_GE(asked, 0) << "no maximize was asked for";
    const qsizetype given = output.indexOf(
        QRegularExpression(QStringLiteral("xdg_toplevel@\\d+\\.configure\\(%1, %2,")
                               .arg(WestonSession::outputWidth)
                               .arg(WestonSession::outputHeight - WestonSession::panelHeight)),
        asked);
    ASSERT_GE(given, 0) << "weston did not maximize the window";
    EXPECT_GE(
        output.indexOf(
            QRegularExpression(QStringLiteral("-> xdg_toplevel@\\d+\\.unset_maximized\\(")), given),
        0)
        << "the program did not ask to be a normal window again";

    // Still answering: the stay-on-top box toggles, though weston may ignore the hint.
    const QRect box(*client + topmostBox - QPoint(6, 6), QSize(13, 13));
    const QImage unchecked = WestonSession::grab().copy(box);
    ASSERT_TRUE(WestonSession::click(box.center()));
    EXPECT_TRUE(waitFor([&] { return WestonSession::grab().copy(box) != unchecked; }, 10000))
        << "the stay-on-top box did not show a check";
    ASSERT_TRUE(WestonSession::click(box.center()));
    EXPECT_TRUE(waitFor([&] { return WestonSession::grab().copy(box) == unchecked; }, 10000));
    EXPECT_EQ(m_program.state(), QProcess::Running) << programOutput().toStdString();
}

} // namespace
} // namespace brimline
