/*
 * Each function reads variables only through the lookup it is given, so a test can pass its own
 * environment in place of getenv. A variable counts as set when it is present and not empty.
 */
#include "app/SessionPlatform.h"

#include "core/walk/FolderWalker.h"

#include <charconv>
#include <cstring>

namespace brimline {

namespace {

bool isSet(const EnvironmentLookup& lookup, const char* name) {
    const char* value = lookup(name);
    return value != nullptr && *value != '\0';
}

} // namespace

bool offersDisplay(const EnvironmentLookup& lookup) {
    return isSet(lookup, "DISPLAY") || isSet(lookup, "WAYLAND_DISPLAY") ||
           isSet(lookup, "QT_QPA_PLATFORM");
}

std::optional<std::string> preferredPlatform(const EnvironmentLookup& lookup) {
    // With WAYLAND_DISPLAY and DISPLAY both set and QT_QPA_PLATFORM unset, the answer is xcb. With
    // only one of the two display variables set, the choice is left to Qt.
    if (!isSet(lookup, "QT_QPA_PLATFORM") && isSet(lookup, "WAYLAND_DISPLAY") &&
        isSet(lookup, "DISPLAY")) {
        return "xcb";
    }
    return std::nullopt;
}

std::chrono::milliseconds stallBound(const EnvironmentLookup& lookup) {
    const char* value = lookup("BRIMLINE_STALL_SECONDS");
    if (value == nullptr) {
        return FolderWalker::stallBound;
    }
    const char* end = value + std::strlen(value);
    int seconds = 0;
    const auto [stop, error] = std::from_chars(value, end, seconds);
    // Each of these falls back to the walker's bound: "12s" stops short of end, "0" is below 1,
    // and an empty value or one too big for int fails inside from_chars.
    if (error != std::errc() || stop != end || seconds < 1) {
        return FolderWalker::stallBound;
    }
    return std::chrono::seconds(seconds);
}

} // namespace brimline
