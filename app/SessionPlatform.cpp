#include "app/SessionPlatform.h"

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
    if (!isSet(lookup, "QT_QPA_PLATFORM") && isSet(lookup, "WAYLAND_DISPLAY") &&
        isSet(lookup, "DISPLAY")) {
        return "xcb";
    }
    return std::nullopt;
}

} // namespace brimline
