#pragma once

#include "core/walk/WalkControl.h"
#include "core/walk/WalkDescriptor.h"
#include "core/walk/WalkProgress.h"
#include "core/walk/WalkWorker.h"

#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace brimline {

// The threads that walk one tree together. The calling thread starts alone; once the tree has
// shown itself large, it starts one helper, and each helper starts the next before it joins
// in, so that no thread waits for all of them to start. A small tree is walked without any.
class WalkCrew {
public:
    // Worker i counts its progress on the progress's counter i, which must exist.
    WalkCrew(WalkControl& control, std::size_t workers, std::size_t descriptorsEach,
             WalkProgress& progress);
    ~WalkCrew();
    WalkCrew(const WalkCrew&) = delete;
    WalkCrew& operator=(const WalkCrew&) = delete;

    // Walks the tree below `root`, with help once the calling thread has seen
    // `helpAfterEntries` entries; returns when every thread of the crew has finished.
    void walk(WalkDescriptor root, std::size_t helpAfterEntries);

private:
    void startHelper(std::size_t index);
    void joinHelpers();

    WalkControl& m_control;
    std::vector<std::unique_ptr<WalkWorker>> m_workers;
    // Helper i runs worker i. Each place is filled once, by the thread that starts the helper,
    // before that thread finishes: joining helpers in order therefore sees every one.
    std::vector<std::thread> m_helpers;
};

} // namespace brimline
