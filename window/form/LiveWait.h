#pragma once

#include "window/controls/InputHold.h"

#include <functional>
#include <optional>

namespace brimline {

// How the window waits for a measurement: the walk runs on a thread of its own while the
// event loop keeps the window painted, answering the desktop and able to close. The user's
// input is held until the cycle has ended, so that no handler runs inside it; once a walk has
// taken half a second the pointer shows the busy cursor, until the cycle ends.
class LiveWait {
public:
    LiveWait() = default;
    ~LiveWait();
    LiveWait(const LiveWait&) = delete;
    LiveWait& operator=(const LiveWait&) = delete;

    // The size that `measure` gives, or what it throws; nothing when the application is asked
    // to quit first, and then the measurement is left to itself.
    [[nodiscard]] std::optional<double> measure(const std::function<double()>& measure);
    // Before a message is shown within the cycle: the message takes input, with the usual
    // cursor.
    void beforeMessage();
    // The cycle has ended: the held input goes to the window, unless the application is
    // quitting.
    void cycleEnded();

private:
    void showBusy(bool busy);

    InputHold m_hold;
    bool m_busy = false;
    bool m_quitting = false;
};

} // namespace brimline
