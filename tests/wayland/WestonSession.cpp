#include "tests/wayland/WestonSession.h"

#include "tests/support/EndProcess.h"
#include "tests/support/HelperColour.h"
#include "tests/support/Polling.h"

#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>

namespace brimline {

namespace {

const QString socketName = QStringLiteral("brimline-test");
const QColor labelYellow(255, 255, 192);
// Inside Brimline's client area, where the first slot's folder label starts to be yellow.
constexpr QPoint firstLabelInside(17, 89);

} // namespace

WestonSession::WestonSession() {
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

WestonSession::~WestonSession() {
    testkit::endProcess(m_weston);
}

QString WestonSession::missingPart() {
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty()) {
        return QStringLiteral("weston is not installed: no Wayland compositor to test under");
    }
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    if (!QFile::exists(plugins + QStringLiteral("/platforms/libqwayland-generic.so"))) {
        return QStringLiteral("Qt's Wayland platform (qt6-wayland) is not installed");
    }
    return {};
}

bool WestonSession::start() {
    // Weston's shell fades the whole screen in for a moment after it starts, and animates
    // each window that opens, closes or takes the focus: screens taken then differ by the
    // moment they are taken. Without animations the screen shows each state at once.
    const QString config = m_runtime.filePath(QStringLiteral("weston.ini"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\n"
                   "focus-animation=none\n") < 0) {
        return false;
    }
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_weston.setProcessEnvironment(environment);
    m_weston.setProcessChannelMode(QProcess::MergedChannels);
    m_weston.start(QStringLiteral("weston"),
                   {QStringLiteral("--backend=x11-backend.so"),
                    QStringLiteral("--config=") + config,
                    QStringLiteral("--width=%1").arg(outputWidth),
                    QStringLiteral("--height=%1").arg(outputHeight),
                    QStringLiteral("--socket=") + socketName, QStringLiteral("--idle-time=0")});
    const QString socket = m_runtime.filePath(socketName);
    // The desktop shell has drawn once the panel's far corner is no longer black.
    return m_weston.waitForStarted(10000) &&
           testkit::waitFor([&] { return QFile::exists(socket); }, 20000) &&
           testkit::waitFor(
               [] { return grab().pixelColor(outputWidth - 1, 0) != QColor(Qt::black); }, 20000);
}

QString WestonSession::log() {
    return QString::fromLocal8Bit(m_weston.readAll());
}

QProcessEnvironment WestonSession::clientEnvironment() const {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socketName);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return environment;
}

QImage WestonSession::grab() {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, 0, 0, outputWidth, outputHeight)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

std::optional<QPoint> WestonSession::findBrimline(const QImage& screen) {
    for (int y = panelHeight; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (screen.pixelColor(x, y) == labelYellow) {
                return QPoint(x, y) - firstLabelInside;
            }
        }
    }
    return std::nullopt;
}

std::optional<QRect> WestonSession::findHelper(const QImage& screen) {
    QRect found;
    const QRgb colour = helperColour.rgb();
    for (int y = panelHeight; y < screen.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if (line[x] == colour) {
                found |= QRect(x, y, 1, 1);
            }
        }
    }
    return found.isEmpty() ? std::nullopt : std::optional<QRect>(found);
}

QRect WestonSession::frameAround(QPoint client, QSize size) {
    return {client - QPoint(frameBorder, titleBarHeight),
            size + QSize(2 * frameBorder, titleBarHeight + frameBorder)};
}

namespace {

void moveTo(QStringList& steps, QPoint at) {
    steps << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y());
}

void pause(QStringList& steps, const QString& seconds) {
    steps << QStringLiteral("sleep") << seconds;
}

// Weston's X11 output moves its pointer by the X pointer's moves and places it only where the
// X pointer enters its window, so the two part once a move is lost or clamped at an edge: the
// pointer leaves the output for the X screen around it and comes back in at the given point.
void enterAt(QStringList& steps, QPoint at) {
    moveTo(steps, {WestonSession::outputWidth + 20, WestonSession::outputHeight + 20});
    pause(steps, QStringLiteral("0.1"));
    moveTo(steps, at);
}

} // namespace

bool WestonSession::moveWindow(const QRect& frame, QPoint to) {
    QStringList steps;
    const auto moveTo = [&steps](QPoint at) {
        brimline::moveTo(steps, at);
    };
    const auto pause = [&steps](const QString& seconds) {
        brimline::pause(steps, seconds);
    };
    // Pressed on the title bar left of its caption, clear of the buttons on the right.
    const QPoint grip = frame.topLeft() + QPoint(20, titleBarHeight / 2);
    const QPoint end = grip + (to - frame.topLeft());
    enterAt(steps, grip);
    steps << QStringLiteral("mousedown") << QStringLiteral("1");
    pause(QStringLiteral("0.3"));
    constexpr int moves = 6;
    for (int move = 1; move <= moves; ++move) {
        moveTo(grip + (end - grip) * move / moves);
        pause(QStringLiteral("0.05"));
    }
    // Weston moves the window with the pointer only once Qt has asked it to: moves made after
    // a pause reach the window even when that request came late.
    pause(QStringLiteral("0.3"));
    moveTo(end + QPoint(1, 0));
    moveTo(end);
    pause(QStringLiteral("0.3"));
    steps << QStringLiteral("mouseup") << QStringLiteral("1");
    pause(QStringLiteral("0.3"));
    return xdotool(steps) && parkPointer();
}

bool WestonSession::parkPointer() {
    return pointTo({2, outputHeight - 2});
}

bool WestonSession::pointTo(QPoint at) {
    QStringList steps;
    enterAt(steps, at);
    pause(steps, QStringLiteral("0.1"));
    return xdotool(steps);
}

bool WestonSession::click(QPoint at) {
    QStringList steps;
    enterAt(steps, at);
    pause(steps, QStringLiteral("0.3"));
    steps << QStringLiteral("click") << QStringLiteral("1");
    pause(steps, QStringLiteral("0.3"));
    return xdotool(steps) && parkPointer();
}

void WestonTest::SetUp() {
    if (const QString missing = WestonSession::missingPart(); !missing.isEmpty()) {
        GTEST_SKIP() << missing.toStdString();
    }
    ASSERT_TRUE(m_weston.start()) << "weston did not start:\n" << m_weston.log().toStdString();
    ASSERT_TRUE(WestonSession::parkPointer());
}

bool WestonSession::xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}

} // namespace brimline
