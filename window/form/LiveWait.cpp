#include "window/form/LiveWait.h"

#include "core/BackgroundMeasurement.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QTimer>

namespace brimline {

namespace {

// How long a walk may run before the pointer tells that the window is busy.
constexpr int busyAfterMs = 500;

} // namespace

LiveWait::~LiveWait() {
    showBusy(false);
}

std::optional<double> LiveWait::measure(const std::function<double()>& measure) {
    QEventLoop loop;
    BackgroundMeasurement measurement(measure, [&loop] {
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer::singleShot(busyAfterMs, &loop, [this] { showBusy(true); });
    m_hold.setHolding(true);
    loop.exec();
    m_hold.setHolding(false);
    // The loop also ends when the application quits; a measurement that has not finished by
    // then may never finish.
    measurement.leaveBehind();
    if (!measurement.isFinished()) {
        m_quitting = true;
        return std::nullopt;
    }
    return measurement.result();
}

void LiveWait::beforeMessage() {
    showBusy(false);
}

void LiveWait::cycleEnded() {
    showBusy(false);
    if (m_quitting) {
        m_hold.drop();
    } else {
        m_hold.release();
    }
}

void LiveWait::showBusy(bool busy) {
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    if (busy) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QApplication::restoreOverrideCursor();
    }
}

} // namespace brimline
