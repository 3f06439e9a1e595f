#include "core/BackgroundMeasurement.h"

#include "core/Failure.h"

#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace brimline {
namespace {

// Signals when the thread that holds it lets it go.
class Held {
public:
    explicit Held(std::shared_ptr<std::promise<void>> released) : m_released(std::move(released)) {}
    ~Held() { m_released->set_value(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    std::shared_ptr<std::promise<void>> m_released;
};

TEST(BackgroundMeasurementTest, GivesTheSizeFromAnotherThread) {
    const std::thread::id asker = std::this_thread::get_id();
    std::thread::id measurer;
    BackgroundMeasurement measurement([&] {
        measurer = std::this_thread::get_id();
        return 1234.0;
    });
    measurement.wait();

    EXPECT_TRUE(measurement.isFinished());
    EXPECT_EQ(measurement.result(), 1234.0);
    EXPECT_NE(measurer, asker);
}

TEST(BackgroundMeasurementTest, ThrowsWhatTheMeasurementThrew) {
    BackgroundMeasurement measurement([]() -> double { throw Failure("cannot list /gone"); });
    measurement.wait();

    EXPECT_THROW((void)measurement.result(), Failure);
}

TEST(BackgroundMeasurementTest, TellsOnItsOwnThreadWhenItHasFinished) {
    std::promise<std::thread::id> told;
    BackgroundMeasurement measurement([] { return 1.0; },
                                      [&] { told.set_value(std::this_thread::get_id()); });
    std::future<std::thread::id> teller = told.get_future();

    ASSERT_EQ(teller.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_NE(teller.get(), std::this_thread::get_id());
    EXPECT_TRUE(measurement.isFinished());
}

// The asker of a measurement that hangs goes on without it: it is not told any more, and the
// measurement keeps what it needs until it returns, long after the asker let it go.
TEST(BackgroundMeasurementTest, AMeasurementLeftBehindKeepsWhatItNeedsAndTellsNobody) {
    std::promise<void> letGo;
    std::shared_future<void> goAhead = letGo.get_future().share();
    auto released = std::make_shared<std::promise<void>>();
    std::future<void> releasedSeen = released->get_future();
    auto held = std::make_shared<Held>(released);
    std::weak_ptr<Held> watch = held;
    bool told = false;
    {
        BackgroundMeasurement measurement(
            [held = std::move(held), goAhead] {
                goAhead.wait();
                return 5.0;
            },
            [&told] { told = true; });
        EXPECT_FALSE(measurement.isFinished());
    } // left behind here, still measuring

    EXPECT_FALSE(watch.expired());
    letGo.set_value();
    ASSERT_EQ(releasedSeen.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(told);
}

} // namespace
} // namespace brimline
