#pragma once

#include <functional>
#include <memory>

namespace brimline {

// A folder measurement on a thread of its own, so that the thread that asked for it can go on
// with other work while it runs. That thread owns everything the measurement needs: the asker
// may stop waiting, leave the measurement behind and end, even when it never returns (a file
// system that stops answering). Nothing ever joins the thread.
class BackgroundMeasurement {
public:
    using Measure = std::function<double()>;
    using Finished = std::function<void()>;

    // Starts the measurement. `finished` is called on the measuring thread once the result is
    // in and the measurement has let go of what it held, unless the measurement was left behind
    // before. Throws std::system_error when no thread can be had.
    explicit BackgroundMeasurement(Measure measure, Finished finished = {});
    // Leaves the measurement behind if it has not finished.
    ~BackgroundMeasurement();
    BackgroundMeasurement(const BackgroundMeasurement&) = delete;
    BackgroundMeasurement& operator=(const BackgroundMeasurement&) = delete;

    [[nodiscard]] bool isFinished() const;
    // Sleeps until the measurement has finished.
    void wait() const;
    // The size it measured, or what it threw, thrown again. Only once it has finished.
    [[nodiscard]] double result() const;
    // From now on `finished` is not called any more; returns once a call under way is over.
    void leaveBehind();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace brimline
