#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace brimline {

// Bounds what is left of the program once its window has closed. Qt's Wayland client of
// Debian 12 can wait forever while it tears down (its event thread waits for a read that the
// main thread, already in the application's destructor, never makes), which left a closed
// program running. Armed after the event loop ends, the watchdog ends the process with the
// program's status if it is still alive after the bound; a teardown that finishes in time
// disarms it and the program ends as usual, with its exit handlers (and a sanitizer's leak
// check) run.
class ExitWatchdog {
public:
    ExitWatchdog(int status, std::chrono::milliseconds bound);
    ~ExitWatchdog();
    ExitWatchdog(const ExitWatchdog&) = delete;
    ExitWatchdog& operator=(const ExitWatchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_disarmed;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace brimline
