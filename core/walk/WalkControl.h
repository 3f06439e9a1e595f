#pragma once

#include "core/walk/WalkObserver.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace brimline {

// What the workers of one measurement share: the running total, the early stop, the first
// failure, and which workers still have folders to walk. A worker that runs out of folders
// waits for another to offer some; the walk is over when no worker has any left.
class WalkControl {
public:
    // `observer` is told every folder the workers list; it outlives the walk.
    WalkControl(std::uint64_t stopAtBytes, WalkObserver& observer)
        : m_stopAtBytes(stopAtBytes), m_observer(observer) {}

    [[nodiscard]] WalkObserver& observer() const { return m_observer; }

    [[nodiscard]] bool stopped() const { return m_stopped.load(std::memory_order_relaxed); }
    [[nodiscard]] bool finished() const { return stopped() || m_busy.load() == 0; }

    // Adds to the running total; the walk stops once the total reaches the stop bound, since
    // the caller can do nothing with a larger one.
    void addBytes(std::uint64_t bytes);

    // Records the first failure and stops the walk. A failure after the stop bound was
    // reached changes nothing: the walk already has its answer.
    void fail(const std::string& message);

    [[nodiscard]] std::uint64_t totalBytes() const { return m_total.load(); }
    [[nodiscard]] std::optional<std::string> failure() const;

    // A worker that took folders over from a busy one. Called while that one cannot finish,
    // so the count of busy workers never passes through zero before the walk is over.
    void joinBusy() { m_busy.fetch_add(1); }
    // A worker that has walked all its folders; the last one ends the walk.
    void leaveBusy();

    // Wakes a waiting worker, if one waits, because folders can be taken over.
    void offerWork();
    // How many offers were made so far, read before a worker looks for folders to take.
    [[nodiscard]] std::uint64_t offers();
    // Waits, after looking in vain, until an offer newer than `seen` or the end of the walk.
    // The caller counts itself as waiting (startWaiting) before it looks, so that no offer made
    // after its look can be missed.
    void startWaiting() { m_waiting.fetch_add(1); }
    void waitForOffer(std::uint64_t seen);
    void stopWaiting() { m_waiting.fetch_sub(1); }

private:
    void wakeAll();

    const std::uint64_t m_stopAtBytes;
    WalkObserver& m_observer;
    std::atomic<std::uint64_t> m_total{0};
    std::atomic<bool> m_stopped{false};
    std::atomic<int> m_busy{1}; // the worker that starts with the measured folder
    std::atomic<int> m_waiting{0};
    mutable std::mutex m_mutex; // guards the failure and the offers
    std::condition_variable m_offered;
    std::uint64_t m_offers = 0;
    std::optional<std::string> m_failure;
};

// a + b, held at the largest value instead of wrapping: sparse files can claim sizes whose sum
// leaves 64 bits.
[[nodiscard]] inline std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t sum = a + b;
    return sum < a ? UINT64_MAX : sum;
}

} // namespace brimline
