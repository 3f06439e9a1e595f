#include "tests/window/dragout/PointerDriver.h"

#include "tests/window/dragout/HelperProcess.h"

#include <QProcess>

namespace brimline {

namespace {

constexpr int steps = 8;
constexpr int nudges = 20;
constexpr int nudgeWaitMs = 500;

} // namespace

bool PointerDriver::drag(QPoint from, HelperProcess& source, QPoint to, HelperProcess& target,
                         int button) {
    if (!moveTo(from) || !run({QStringLiteral("mousedown"), QString::number(button)}) ||
        !source.waitForCount(QStringLiteral("pressed"), 1)) {
        return false;
    }
    for (int step = 1; step <= steps; ++step) {
        if (!moveTo(from + (to - from) * step / steps)) {
            return false;
        }
    }
    // The source sends its next position only after the target has answered the previous
    // one, so a further position seen at the target means the source knows the target takes
    // the drop. A move made while the source still waits is not sent: move again until one is.
    bool answered = false;
    if (target.waitForCount(QStringLiteral("over"), 1)) {
        for (int nudge = 0; !answered && nudge < nudges; ++nudge) {
            const int seen = target.countOf(QStringLiteral("over"));
            answered = moveTo(to + QPoint((nudge + 1) % 2 * 2, 0)) &&
                       target.waitForCount(QStringLiteral("over"), seen + 1, nudgeWaitMs);
        }
    }
    return run({QStringLiteral("mouseup"), QString::number(button)}) && answered;
}

bool PointerDriver::run(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.setProcessChannelMode(QProcess::ForwardedChannels);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    return xdotool.waitForFinished(10'000) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

bool PointerDriver::moveTo(QPoint point) {
    return run(
        {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

} // namespace brimline
