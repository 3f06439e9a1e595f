#pragma once

#include "core/FolderSizeProvider.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace brimline::testkit {

// Folder sizes by path whose measurements wait at a gate until the test opens it, as a walk
// of a slow or stuck file system would. Safe to measure from any thread; it outlives every
// provider it made, also one left behind by a window that closed.
class GatedFolderSizes {
public:
    GatedFolderSizes();

    void set(const std::string& folder, double bytes);
    [[nodiscard]] FolderSizeProviderFactory factory() const;

    void open();
    // Waits until a measurement stands at the gate; false after the given time.
    [[nodiscard]] bool waitForMeasurement(int milliseconds) const;
    // The folders measured so far, in order.
    [[nodiscard]] std::vector<std::string> measured() const;

private:
    struct State {
        mutable std::mutex mutex;
        mutable std::condition_variable changed;
        std::map<std::string, double> sizes;
        std::vector<std::string> measured;
        bool open = false;
        int waiting = 0;
    };
    class Provider;

    std::shared_ptr<State> m_state;
};

} // namespace brimline::testkit
