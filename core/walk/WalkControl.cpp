/*
 * Updates the state that WalkControl shares between workers. The total is added without a lock, by
 * compare-exchange. The failure and the offer counter sit under the mutex, and waiting workers
 * sleep on one condition variable. Every wake-up raises the offer counter so that a waiter's
 * predicate sees a change.
 */
#include "core/walk/WalkControl.h"

namespace brimline {

void WalkControl::addBytes(std::uint64_t bytes) {
    std::uint64_t total = m_total.load(std::memory_order_relaxed);
    std::uint64_t next = 0;
    do {
        next = saturatingAdd(total, bytes);
    } while (!m_total.compare_exchange_weak(total, next, std::memory_order_relaxed));
    // exchange lets only the first thread that reaches the bound wake the workers.
    if (next >= m_stopAtBytes && !m_stopped.exchange(true)) {
        wakeAll();
    }
}

void WalkControl::fail(const std::string& message) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_failure || m_total.load() >= m_stopAtBytes) {
            return;
        }
        m_failure = message;
        m_stopped.store(true);
    }
    wakeAll();
}

std::optional<std::string> WalkControl::failure() const {
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

void WalkControl::leaveBusy() {
    // fetch_sub returns the count before the decrement, so 1 means this worker was the last busy
    // one.
    if (m_busy.fetch_sub(1) == 1) {
        wakeAll();
    }
}

void WalkControl::offerWork() {
    if (m_waiting.load() == 0) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        ++m_offers;
    }
    m_offered.notify_one();
}

std::uint64_t WalkControl::offers() {
    const std::lock_guard lock(m_mutex);
    return m_offers;
}

void WalkControl::waitForOffer(std::uint64_t seen) {
    std::unique_lock lock(m_mutex);
    m_offered.wait(lock, [&] { return m_offers != seen || finished(); });
}

void WalkControl::wakeAll() {
    {
        const std::lock_guard lock(m_mutex);
        ++m_offers;
    }
    m_offered.notify_all();
}

} // namespace brimline
