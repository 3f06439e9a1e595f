/*
 * Death tests check that an ExitWatchdog ends a process still hung after its wait with the given
 * status, and that one destroyed in time leaves the usual exit alone.
 */
#include "app/ExitWatchdog.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace brimline {
namespace {

using namespace std::chrono_literals;

class ExitWatchdogTest : public ::testing::Test {
protected:
    // Threadsafe style reruns the test program for each death test rather than only forking.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ExitWatchdogTest, ATeardownThatHangsEndsWithTheProgramsStatus) {
    EXPECT_EXIT(
        {
            const ExitWatchdog watchdog(3, 50ms);
            std::this_thread::sleep_for(60s); // a teardown that never finishes
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(ExitWatchdogTest, ATeardownThatFinishesInTimeEndsAsUsual) {
    EXPECT_EXIT(
        {
            { const ExitWatchdog watchdog(3, 60s); }
            std::exit(7); // the usual end, with its exit handlers
        },
        ::testing::ExitedWithCode(7), "");
}

} // namespace
} // namespace brimline
