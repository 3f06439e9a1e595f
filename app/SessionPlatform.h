#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace brimline {

// Looks up an environment variable: its value, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Whether the session offers any display to open the window on: an X display, a Wayland
// compositor, or a Qt platform the user chose (offscreen, for one).
[[nodiscard]] bool offersDisplay(const EnvironmentLookup& lookup);

// The Qt platform Brimline asks for in this session, or nothing to leave Qt's own choice.
// A Wayland client can neither open its window at a fixed spot nor keep it above other
// windows, so on a Wayland session that also offers an X display (XWayland) Brimline takes
// the X11 platform, unless the user has chosen one with QT_QPA_PLATFORM.
[[nodiscard]] std::optional<std::string> preferredPlatform(const EnvironmentLookup& lookup);

// How long a walk may go without any of its calls returning before it fails as stalled: the
// walker's own bound, or the whole seconds of BRIMLINE_STALL_SECONDS where a test sets them.
[[nodiscard]] std::chrono::milliseconds stallBound(const EnvironmentLookup& lookup);

} // namespace brimline
