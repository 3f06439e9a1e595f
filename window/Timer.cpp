/*
 * Wraps a QTimer whose timeout runs the set handler while the timer is active.
 */
#include "window/Timer.h"

namespace brimline {

Timer::Timer(int intervalMs, QObject* parent) : QObject(parent) {
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { elapse(); });
}

void Timer::setEnabled(bool enabled) {
    // QTimer::start on a running timer restarts its interval, so a repeated enable would delay the
    // next tick.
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
    if (m_timer.isActive() && m_timerEvent) {
        m_timerEvent();
    }
}

} // namespace brimline
