#pragma once

#include <chrono>
#include <thread>

namespace brimline::testkit {

// Waits for a condition that another process brings about, polling every 100 ms, for at most
// the given time; true once it holds.
template <typename Condition> bool waitFor(Condition condition, int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

} // namespace brimline::testkit
