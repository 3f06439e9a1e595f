/*
 * The constructor starts the thread at once, so the mutex, condition and flag must already exist;
 * they do, because they are declared before m_thread.
 */
#include "app/ExitWatchdog.h"

#include <cstdio>
#include <cstdlib>

namespace brimline {

ExitWatchdog::ExitWatchdog(int status, std::chrono::milliseconds bound)
    : m_thread([this, status, bound] {
          std::unique_lock lock(m_mutex);
          if (!m_disarmed.wait_for(lock, bound, [this] { return m_done; })) {
              std::fflush(nullptr);
              // std::_Exit runs no exit handlers and flushes nothing, so every output stream is
              // flushed first.
              std::_Exit(status);
          }
      }) {}

ExitWatchdog::~ExitWatchdog() {
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_disarmed.notify_all();
    m_thread.join();
}

} // namespace brimline
