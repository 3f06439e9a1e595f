/*
 * Holds one measurement's shared state: addBytes adds to the total, and fail keeps only the first
 * message. Both raise the stop flag that workers poll.
 */
#include "core/WalkControl.h"

namespace brimline {

void WalkControl::addBytes(std::uint64_t bytes) {
    std::uint64_t total = m_total.load(std::memory_order_relaxed);
    std::uint64_t next = 0;
    do {
        // On a failed exchange, total is reloaded with the current value, so each retry adds to
        // the latest total.
        next = saturatingAdd(total, bytes);
    } while (!m_total.compare_exchange_weak(total, next, std::memory_order_relaxed));
    if (next >= m_stopAtBytes) {
        m_stopped.store(true, std::memory_order_relaxed);
    }
}

void WalkControl::fail(const std::string& message) {
    const std::lock_guard lock(m_failureMutex);
    if (m_failure || m_total.load() >= m_stopAtBytes) {
        return;
    }
    m_failure = message;
    m_stopped.store(true);
}

std::optional<std::string> WalkControl::failure() const {
    const std::lock_guard lock(m_failureMutex);
    return m_failure;
}

} // namespace brimline
