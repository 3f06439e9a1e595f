/*
 * Builds one WalkWorker and one thread slot for each worker. The calling thread runs worker 0 with
 * the root, and the callback it is given starts helper 1. Each helper starts the next one before
 * running its own worker, which begins with no folder of its own.
 */
#include "core/walk/WalkCrew.h"

#include <system_error>

namespace brimline {

WalkCrew::WalkCrew(WalkControl& control, std::size_t workers, std::size_t descriptorsEach,
                   WalkProgress& progress)
    : m_control(control), m_helpers(workers) {
    for (std::size_t i = 0; i < workers; ++i) {
        m_workers.push_back(
            std::make_unique<WalkWorker>(control, descriptorsEach, progress.worker(i)));
    }
}

WalkCrew::~WalkCrew() {
    joinHelpers();
}

void WalkCrew::walk(WalkDescriptor root, std::size_t helpAfterEntries) {
    // The callback fires once the caller has seen `helpAfterEntries` entries. Slot 0 of m_helpers
    // stays empty, since the caller itself runs worker 0.
    m_workers.front()->run(std::move(root), m_workers, {helpAfterEntries, [this] {
                                                            startHelper(1);
                                                        }});
    joinHelpers();
}

void WalkCrew::startHelper(std::size_t index) {
    // No helper starts past the last worker or once the walk has finished.
    if (index >= m_workers.size() || m_control.finished()) {
        return;
    }
    try {
        m_helpers[index] = std::thread([this, index] {
            startHelper(index + 1);
            m_workers[index]->run({}, m_workers, {});
        });
    } catch (const std::system_error&) {
        // No more threads to be had: the ones there are walk the rest.
    }
}

void WalkCrew::joinHelpers() {
    // Stops at the first slot never filled: a later slot is filled only by the helper in the slot
    // before it.
    for (std::size_t i = 1; i < m_helpers.size() && m_helpers[i].joinable(); ++i) {
        m_helpers[i].join();
    }
}

} // namespace brimline
