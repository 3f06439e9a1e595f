#pragma once

#include "window/controls/ControlEvent.h"

#include <QTimer>

namespace brimline {

// Raises Timer once per interval while it is enabled. Enabling a running timer or disabling
// a stopped one changes nothing. No Timer event is raised while a message is open: a tick
// that falls due meanwhile runs once after the message has closed, and missed ticks are not
// made up. Otherwise a tick would measure what the user is still being told about, a
// dropped file or a folder that just failed. Nor is a Timer event raised inside the handler
// of another: a tick that falls due while that handler waits runs once after it.
class Timer : public QObject {
    Q_OBJECT

public:
    Timer(int intervalMs, QObject* parent);

    [[nodiscard]] bool isEnabled() const { return m_timer.isActive(); }
    void setEnabled(bool enabled);
    [[nodiscard]] int interval() const { return m_timer.interval(); }
    // Milliseconds until the next tick falls due; -1 while disabled.
    [[nodiscard]] int remainingTime() const { return m_timer.remainingTime(); }

    // What happens when an interval has elapsed: the Timer event, if the timer is enabled.
    void elapse();

    ControlEvent<Timer, void()> onTimer;

private:
    void runDeferredTick();

    QTimer m_timer;
    bool m_tickDeferred = false;
    bool m_ticking = false;
    bool m_tickDueWhileTicking = false;
};

} // namespace brimline
