// The real program in a Wayland session: weston's X11 back end runs inside the Xvfb that the
// test command starts, so xdotool's pointer reaches weston's seat, and the screen shows what
// weston composes. Weston leaves the title bar to Qt, whose maximize button is the one that
// used to end the program's connection.

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Weston's output, at the top-left corner of the X screen.
constexpr int outputWidth = 1024;
constexpr int outputHeight = 768;
// Weston's panel across the top of the output shows a clock: it changes by itself.
constexpr int panelHeight = 32;
// The window's client area at 96 dpi (5730 x 6810 twips), and Qt's own title bar around it.
constexpr QSize clientSize(382, 454);
constexpr int titleBarHeight = 30;
constexpr int frameBorder = 3;
// Inside the client area: where the first slot's pale yellow folder label starts, and the
// box that keeps the window on top.
constexpr QPoint firstLabelInside(17, 89);
constexpr QPoint topmostBox(264 + 8, 3 + 8);
const QColor labelYellow(255, 255, 192);

template <typename Condition> bool waitFor(Condition condition, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

QImage grabOutput() {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, 0, 0, outputWidth, outputHeight)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The client area's top-left corner, found from the first slot's folder label.
std::optional<QPoint> findClientArea(const QImage& screen) {
    for (int y = panelHeight; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (screen.pixelColor(x, y) == labelYellow) {
                return QPoint(x, y) - firstLabelInside;
            }
        }
    }
    return std::nullopt;
}

bool xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}

// Weston draws the pointer into its output: between clicks it rests in the bottom-left
// corner, so that screens taken then can be compared.
const QStringList parkPointer = {QStringLiteral("mousemove"), QStringLiteral("2"),
                                 QString::number(outputHeight - 2)};

bool click(QPoint at) {
    return xdotool(QStringList{QStringLiteral("mousemove"), QString::number(at.x()),
                               QString::number(at.y()), QStringLiteral("sleep"),
                               QStringLiteral("0.3"), QStringLiteral("click"), QStringLiteral("1"),
                               QStringLiteral("sleep"), QStringLiteral("0.3")} +
                   parkPointer);
}

// Whether two screens agree everywhere below the panel but inside the given rectangle.
bool sameOutside(const QImage& a, const QImage& b, const QRect& inside) {
    for (int y = panelHeight; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!inside.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

class WaylandSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty()) {
            GTEST_SKIP() << "weston is not installed: no Wayland compositor to test under";
        }
        const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
        if (!QFile::exists(plugins + QStringLiteral("/platforms/libqwayland-generic.so"))) {
            GTEST_SKIP() << "Qt's Wayland platform (qt6-wayland) is not installed";
        }
        ASSERT_TRUE(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_weston.setProcessEnvironment(environment);
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        m_weston.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--no-config"),
                        QStringLiteral("--width=%1").arg(outputWidth),
                        QStringLiteral("--height=%1").arg(outputHeight),
                        QStringLiteral("--socket=brimline-test"), QStringLiteral("--idle-time=0")});
        ASSERT_TRUE(m_weston.waitForStarted(10000));
        ASSERT_TRUE(waitFor([&] { return QFile::exists(socket()); }, 20000))
            << "weston did not start:\n"
            << m_weston.readAll().toStdString();
        // The desktop shell draws the background and the panel once it runs.
        ASSERT_TRUE(waitFor(
            [&] { return grabOutput().pixelColor(outputWidth - 1, 0) != QColor(0, 0, 0); }, 20000));
    }

    void TearDown() override {
        for (QProcess* process : {&m_program, &m_weston}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000)) {
                    process->kill();
                    process->waitForFinished(5000);
                }
            }
        }
    }

    QString socket() const { return m_runtime.path() + QStringLiteral("/brimline-test"); }

    // Starts Brimline as a client of weston; `platform` empty leaves the choice to the program.
    void startProgram(const QString& platform) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("brimline-test"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!platform.isEmpty()) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        }
        m_program.setProcessEnvironment(environment);
        m_program.setWorkingDirectory(m_startFolder.path());
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.start(qEnvironmentVariable("BRIMLINE_PROGRAM"), {});
        ASSERT_TRUE(m_program.waitForStarted(10000)) << m_program.errorString().toStdString();
    }

    std::string programOutput() { return m_program.readAll().toStdString(); }

    QTemporaryDir m_runtime;
    QTemporaryDir m_startFolder;
    int m_argc = 1;
    char m_name[24] = "brimline_wayland_tests";
    char* m_argv[1] = {m_name};
    QGuiApplication m_application{m_argc, m_argv};
    QProcess m_weston;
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
        << "no X11 window of the program: " << programOutput();
    // Placed where the layout says, which a Wayland client could not do.
    const QString info = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Absolute upper-left X:\\s+319\\b"))))
        << info.toStdString();
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Absolute upper-left Y:\\s+186\\b"))))
        << info.toStdString();
}

TEST_F(WaylandSessionTest, MaximizeInQtsOwnTitleBarLeavesTheWindowAliveAndItsSizeAlone) {
    startProgram(QStringLiteral("wayland"));
    ASSERT_TRUE(xdotool(parkPointer));
    std::optional<QPoint> client;
    QImage before;
    ASSERT_TRUE(waitFor([&] { return (client = findClientArea(before = grabOutput())); }, 30000))
        << "the window did not appear on weston: " << programOutput();
    const QRect frame(*client - QPoint(frameBorder, titleBarHeight),
                      clientSize + QSize(2 * frameBorder, titleBarHeight + frameBorder));
    // Qt's title bar: close at the right, then maximize, 18 pixels wide, 5 apart, 8 from the
    // right edge.
    const QPoint maximize(frame.right() + 1 - 8 - 18 - 5 - 9, frame.top() + 15);

    ASSERT_TRUE(click(maximize));
    // The window may grow for a moment; it must come back to its place and size and stay.
    QElapsedTimer sinceClick;
    sinceClick.start();
    QImage after;
    const bool settled = waitFor(
        [&] {
            if (m_program.state() != QProcess::Running) {
                return true;
            }
            after = grabOutput();
            return sinceClick.elapsed() > 2000 && findClientArea(after) == client &&
                   sameOutside(before, after, frame);
        },
        20000);
    ASSERT_EQ(m_program.state(), QProcess::Running)
        << "the program ended after maximize was clicked: " << programOutput();
    EXPECT_TRUE(settled) << "the window did not come back to its size and place";

    // Still answering: the stay-on-top box toggles, though weston may ignore the hint.
    const QRect box(*client + topmostBox - QPoint(6, 6), QSize(13, 13));
    const QImage unchecked = grabOutput().copy(box);
    ASSERT_TRUE(click(box.center()));
    EXPECT_TRUE(waitFor([&] { return grabOutput().copy(box) != unchecked; }, 10000))
        << "the stay-on-top box did not show a check";
    ASSERT_TRUE(click(box.center()));
    EXPECT_TRUE(waitFor([&] { return grabOutput().copy(box) == unchecked; }, 10000));
    EXPECT_EQ(m_program.state(), QProcess::Running) << programOutput();
}

} // namespace
