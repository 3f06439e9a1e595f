#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace brimline {

// What the workers of one measurement share: the running total, the early stop and the
// first failure.
class WalkControl {
public:
    explicit WalkControl(std::uint64_t stopAtBytes) : m_stopAtBytes(stopAtBytes) {}

    [[nodiscard]] bool stopped() const { return m_stopped.load(std::memory_order_relaxed); }

    // Adds to the running total; the walk stops once the total reaches the stop bound, since
    // the caller can do nothing with a larger one.
    void addBytes(std::uint64_t bytes);

    // Records the first failure and stops the walk. A failure after the stop bound was
    // reached changes nothing: the walk already has its answer.
    void fail(const std::string& message);

    [[nodiscard]] std::uint64_t totalBytes() const { return m_total.load(); }
    [[nodiscard]] std::optional<std::string> failure() const;

private:
    const std::uint64_t m_stopAtBytes;
    std::atomic<std::uint64_t> m_total{0};
    std::atomic<bool> m_stopped{false};
    mutable std::mutex m_failureMutex;
    std::optional<std::string> m_failure;
};

// a + b, held at the largest value instead of wrapping: sparse files can claim sizes whose sum
// leaves 64 bits.
[[nodiscard]] inline std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t sum = a + b;
    return sum < a ? UINT64_MAX : sum;
}

} // namespace brimline
