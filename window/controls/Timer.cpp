#include "window/controls/Timer.h"

#include "window/controls/MessageBox.h"

#include <QScopedValueRollback>
#include <utility>

namespace brimline {

Timer::Timer(int intervalMs, QObject* parent) : QObject(parent) {
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { elapse(); });
}

void Timer::setEnabled(bool enabled) {
    if (enabled == m_timer.isActive()) {
        return;
    }
    if (enabled) {
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

void Timer::elapse() {
    if (!m_timer.isActive() || !onTimer.connected()) {
        return;
    }
    if (MessageBox::isOpen()) {
        if (!std::exchange(m_tickDeferred, true)) {
            MessageBox::whenClosed(this, [this] { runDeferredTick(); });
        }
        return;
    }
    // A tick whose handler still runs (it waits for a walk while the window lives on) is not
    // entered again: a tick that falls due meanwhile runs once after it.
    if (m_ticking) {
        m_tickDueWhileTicking = true;
        return;
    }
    {
        const QScopedValueRollback ticking(m_ticking, true);
        onTimer.raise();
    }
    if (std::exchange(m_tickDueWhileTicking, false) && !m_tickDeferred) {
        m_tickDeferred = true;
        QMetaObject::invokeMethod(
            this, [this] { runDeferredTick(); }, Qt::QueuedConnection);
    }
}

void Timer::runDeferredTick() {
    m_tickDeferred = false;
    // A timer stopped while the message was open has no tick left to run. One that runs
    // starts its interval afresh, so the next tick does not follow hard on this one.
    if (m_timer.isActive()) {
        m_timer.start();
    }
    elapse();
}

} // namespace brimline
