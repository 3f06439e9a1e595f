#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace brimline {

// How far the threads of one walk have got: each counts the calls that returned to it on a
// counter of its own, so that counting costs one store and no thread waits for another's cache
// line. Another thread reads the sum, to tell a walk that goes on, however slowly, from one
// that waits in a call that does not return.
class WalkProgress {
public:
    class Counter {
    public:
        // Only the thread that owns the counter counts on it.
        void count() {
            m_calls.store(m_calls.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        }
        [[nodiscard]] std::uint64_t calls() const {
            return m_calls.load(std::memory_order_relaxed);
        }

    private:
        alignas(64) std::atomic<std::uint64_t> m_calls{0};
    };

    // One counter for the walk's own calls before and after its workers, and one for each
    // worker.
    explicit WalkProgress(std::size_t workers)
        : m_count(workers + 1), m_counters(std::make_unique<Counter[]>(m_count)) {}

    [[nodiscard]] Counter& own() { return m_counters[0]; }
    [[nodiscard]] Counter& worker(std::size_t index) { return m_counters[index + 1]; }

    // Every call counted so far.
    [[nodiscard]] std::uint64_t calls() const {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < m_count; ++i) {
            sum += m_counters[i].calls();
        }
        return sum;
    }

private:
    std::size_t m_count;
    std::unique_ptr<Counter[]> m_counters;
};

} // namespace brimline
