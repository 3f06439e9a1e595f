/*
 * Table-driven tests give preferredPlatform, offersDisplay and stallBound a lookup built from each
 * case's own values, so no real environment variable is read. The session cases expect xcb exactly
 * where WAYLAND_DISPLAY and DISPLAY are both non-empty and QT_QPA_PLATFORM is unset or empty. They
 * expect a display wherever any of the three holds a non-empty value. The stall cases expect the
 * environment to replace FolderWalker::stallBound only for a positive whole number of seconds.
 */
#include "app/SessionPlatform.h"

#include "core/walk/FolderWalker.h"
#include "tests/support/CaseName.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <string_view>

namespace brimline {
namespace {

using testkit::PrintTo;

// platform is the expected preferredPlatform result, empty when no platform should be forced;
// display is the expected offersDisplay result.
struct SessionCase {
    const char* name;
    std::map<std::string, std::string> environment;
    std::optional<std::string> platform;
    bool display;
};

const SessionCase sessionCases[] = {
    {.name = "x11Session", .environment = {{"DISPLAY", ":0"}}, .platform = {}, .display = true},
    {.name = "waylandWithXwayland",
     .environment = {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
     .platform = "xcb",
     .display = true},
    {.name = "waylandOnly",
     .environment = {{"WAYLAND_DISPLAY", "wayland-0"}},
     .platform = {},
     .display = true},
    {.name = "userChoseWayland",
     .environment = {{"WAYLAND_DISPLAY", "wayland-0"},
                     {"DISPLAY", ":0"},
                     {"QT_QPA_PLATFORM", "wayland"}},
     .platform = {},
     .display = true},
    {.name = "emptyChoiceCountsAsNone",
     .environment = {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}},
     .platform = "xcb",
     .display = true},
    {.name = "emptyDisplayIsNoDisplay",
     .environment = {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}},
     .platform = {},
     .display = true},
    {.name = "offscreenChosen",
     .environment = {{"QT_QPA_PLATFORM", "offscreen"}},
     .platform = {},
     .display = true},
    {.name = "nothingSet", .environment = {}, .platform = {}, .display = false},
    {.name = "onlyEmptyValues",
     .environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
     .platform = {},
     .display = false},
};

class SessionPlatformTest : public ::testing::TestWithParam<SessionCase> {
protected:
    // The lambda keeps this and calls GetParam on each lookup, so it is usable only while the test
    // runs. A name missing from the map gives nullptr, as an unset variable would. A found value's
    // pointer stays valid because it points into the parameter's own strings.
    EnvironmentLookup lookup() const {
        return [this](const char* name) -> const char* {
            const auto found = GetParam().environment.find(name);
            return found == GetParam().environment.end() ? nullptr : found->second.c_str();
        };
    }
};

TEST_P(SessionPlatformTest, ChoosesThePlatformFromTheSession) {
    EXPECT_EQ(preferredPlatform(lookup()), GetParam().platform);
    EXPECT_EQ(offersDisplay(lookup()), GetParam().display);
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionPlatformTest, ::testing::ValuesIn(sessionCases),
                         testkit::CaseName());

struct StallBoundCase {
    const char* name;
    const char* seconds; // BRIMLINE_STALL_SECONDS, or null when it is not set
    std::chrono::milliseconds bound;
};

const StallBoundCase stallBoundCases[] = {
    {.name = "unset", .seconds = nullptr, .bound = FolderWalker::stallBound},
    {.name = "wholeSeconds", .seconds = "3", .bound = std::chrono::seconds(3)},
    {.name = "zero", .seconds = "0", .bound = FolderWalker::stallBound},
    {.name = "withUnit", .seconds = "3s", .bound = FolderWalker::stallBound},
    {.name = "empty", .seconds = "", .bound = FolderWalker::stallBound},
    {.name = "negative", .seconds = "-2", .bound = FolderWalker::stallBound},
};

class StallBoundTest : public ::testing::TestWithParam<StallBoundCase> {};

// A test's shorter bound reaches the program; anything but whole seconds leaves the walker's.
TEST_P(StallBoundTest, TakesWholeSecondsFromTheEnvironment) {
    // No capture is needed since GetParam is static; every other name reads as unset.
    const EnvironmentLookup lookup = [](const char* name) {
        return std::string_view(name) == "BRIMLINE_STALL_SECONDS" ? GetParam().seconds : nullptr;
    };
    EXPECT_EQ(stallBound(lookup), GetParam().bound);
}

INSTANTIATE_TEST_SUITE_P(Values, StallBoundTest, ::testing::ValuesIn(stallBoundCases),
                         testkit::CaseName());

} // namespace
} // namespace brimline
