#include "tests/support/PointerDriver.h"

#include "tests/support/HelperProcess.h"

#include <QProcess>

namespace brimline::testkit {

namespace {

constexpr int steps = 8;
constexpr int nudges = 40;
constexpr int nudgeWaitMs = 500;

QString place(QPoint point) {
    return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y());
}

} // namespace

::testing::AssertionResult PointerDriver::drag(QPoint from, HelperProcess& source, QPoint to,
                                               HelperProcess& target, int button) {
    const QString buttonText = QString::number(button);
    if (!moveTo(from) || !run({QStringLiteral("mousedown"), buttonText})) {
        return ::testing::AssertionFailure()
               << "xdotool could not press on the source (xdotool missing or no X server)";
    }
    if (!source.waitForCount(QStringLiteral("pressed"), 1)) {
        run({QStringLiteral("mouseup"), buttonText});
        return ::testing::AssertionFailure()
               << "the source did not see the press at " << place(from).toStdString();
    }
    for (int step = 1; step <= steps; ++step) {
        if (!moveTo(from + (to - from) * step / steps)) {
            run({QStringLiteral("mouseup"), buttonText});
            return ::testing::AssertionFailure() << "xdotool could not move the pointer";
        }
    }
    // The source sends its next position only after the target has answered the previous
    // one, so a position seen at the target after an earlier one means the source knows the
    // target takes the drop. A move made while the source still waits for that answer, or
    // before its drag has taken the pointer, is not sent: keep moving a little at the target
    // until one is, rather than waiting without a move.
    bool answered = false;
    int nudge = 0;
    for (; !answered && nudge < nudges; ++nudge) {
        const int seen = target.countOf(QStringLiteral("over"));
        if (!moveTo(to + QPoint((nudge + 1) % 2 * 2, 0))) {
            break;
        }
        answered = target.waitForCount(QStringLiteral("over"), seen + 1, nudgeWaitMs) && seen >= 1;
    }
    const bool released = run({QStringLiteral("mouseup"), buttonText});
    if (!answered) {
        return ::testing::AssertionFailure()
               << "the target saw " << target.countOf(QStringLiteral("over"))
               << " positions of the drag at " << place(to).toStdString() << " after " << nudge
               << " small moves there; it needs two";
    }
    if (!released) {
        return ::testing::AssertionFailure() << "xdotool could not release the button";
    }
    return ::testing::AssertionSuccess();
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

} // namespace brimline::testkit
