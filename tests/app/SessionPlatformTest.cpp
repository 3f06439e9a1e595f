#include "app/SessionPlatform.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace brimline {
namespace {

using testkit::PrintTo;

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

} // namespace
} // namespace brimline
