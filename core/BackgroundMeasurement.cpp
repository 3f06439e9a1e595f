/*
 * Runs `measure` on a detached thread and hands its size, or what it threw, to the owner through a
 * shared State. The thread keeps its own shared_ptr to that State, so the State outlives the
 * object. Under the mutex, the thread stores the size or error, sets `finished`, wakes waiters and
 * then calls `onFinished`. Because `leaveBehind` clears `onFinished` under that same mutex, no
 * call can start once it returns.
 */
#include "core/BackgroundMeasurement.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace brimline {

struct BackgroundMeasurement::State {
    mutable std::mutex mutex;
    mutable std::condition_variable done;
    bool finished = false;
    double size = 0;
    std::exception_ptr error;
    Finished onFinished;
};

BackgroundMeasurement::BackgroundMeasurement(Measure measure, Finished finished)
    : m_state(std::make_shared<State>()) {
    m_state->onFinished = std::move(finished);
    // The lambda captures `state` by value, so the thread never touches the object and may outlive
    // it.
    std::thread([state = m_state, measure = std::move(measure)]() mutable {
        double size = 0;
        std::exception_ptr error;
        try {
            size = measure();
        } catch (...) {
            error = std::current_exception();
        }
        // What the measurement held goes before the asker hears of the end: the asker may then
        // release the last of it on its own thread.
        measure = nullptr;
        const std::lock_guard lock(state->mutex);
        state->size = size;
        state->error = error;
        state->finished = true;
        state->done.notify_all();
        // The callback runs with the mutex held, so it must not call `isFinished`, `wait`,
        // `result` or `leaveBehind` on this measurement: std::mutex is not recursive.
        if (state->onFinished) {
            state->onFinished();
        }
    }).detach();
}

BackgroundMeasurement::~BackgroundMeasurement() {
    leaveBehind();
}

bool BackgroundMeasurement::isFinished() const {
    const std::lock_guard lock(m_state->mutex);
    return m_state->finished;
}

void BackgroundMeasurement::wait() const {
    std::unique_lock lock(m_state->mutex);
    // The predicate rechecks `finished` after spurious wakeups and returns at once when the
    // measurement has already ended.
    m_state->done.wait(lock, [this] { return m_state->finished; });
}

double BackgroundMeasurement::result() const {
    const std::lock_guard lock(m_state->mutex);
    if (m_state->error) {
        std::rethrow_exception(m_state->error);
    }
    return m_state->size;
}

void BackgroundMeasurement::leaveBehind() {
    const std::lock_guard lock(m_state->mutex);
    m_state->onFinished = nullptr;
}

} // namespace brimline
