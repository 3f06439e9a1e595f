/*
 * Serves the helper side of the line protocol with its test. The constructor watches standard
 * input and starts a lifetime timer. `say` writes each line to standard output. `announce` shows
 * the window and reports the spot's global centre. The event filter reports presses. The event
 * loop ends with status 0 when the test closes standard input, or with 2 once the lifetime runs
 * out; `end` then leaves the process at once.
 */
#include "tests/window/dragout/ProbeChannel.h"

#include "tests/support/HelperColour.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEvent>
#include <QPalette>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace brimline {

namespace {

// A helper left behind by a test that died must not live on.
constexpr int lifetimeMs = 120'000;
constexpr int exposeTimeoutMs = 25'000;

} // namespace

ProbeChannel::ProbeChannel(QObject* parent)
    : QObject(parent), m_input(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this)) {
    connect(m_input, &QSocketNotifier::activated, this, &ProbeChannel::readInput);
    // Status 2 tells a lifetime expiry apart from the 0 that `QCoreApplication::quit` gives when
    // the input closes.
    QTimer::singleShot(lifetimeMs, this, [] { QCoreApplication::exit(2); });
}

void ProbeChannel::say(const QString& line) {
    // Each line is flushed at once, so the test can read it while the helper keeps running.
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QPoint ProbeChannel::place(const QCommandLineParser& parser) {
    const QStringList numbers = parser.value(placeOption).split(QLatin1Char(','));
    // "--at 40,60" gives (40,60); a missing or non-numeric part becomes 0.
    return {numbers.value(0).toInt(), numbers.value(1).toInt()};
}

bool ProbeChannel::announce(QWidget& window, const QWidget& spot) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, exposeTimeoutMs)) {
        say(QStringLiteral("error window not shown"));
        return false;
    }
    const QPoint centre = spot.mapToGlobal(spot.rect().center());
    say(QStringLiteral("ready %1 %2").arg(centre.x()).arg(centre.y()));
    return true;
}

void ProbeChannel::end(int status) {
    std::fflush(nullptr);
    // `_Exit` runs no destructors or exit handlers, so the `fflush(nullptr)` before it is what
    // pushes out every line still buffered.
    std::_Exit(status);
}

void ProbeChannel::fillWithHelperColour(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, helperColour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void ProbeChannel::watchPresses(QWidget& widget) {
    widget.installEventFilter(this);
}

bool ProbeChannel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        say(QStringLiteral("pressed"));
    }
    // The base filter returns false, so the widget still receives the press after "pressed" is
    // said.
    return QObject::eventFilter(watched, event);
}

void ProbeChannel::readInput() {
    char buffer[256];
    // What the test writes is ignored; only end of file or an error ends the loop. The notifier is
    // disabled so a closed descriptor does not keep firing it.
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
        m_input->setEnabled(false);
        QCoreApplication::quit();
    }
}

} // namespace brimline
