/*
 * Shifts a rectangle inside an area, one axis at a time, and keeps its size unchanged.
 */
#include "window/form/ScreenFit.h"

#include <algorithm>

namespace brimline {

namespace {

int fitStart(int start, int length, int areaStart, int areaLength) {
    // A longer window would give std::clamp an upper bound below its lower one, so it starts at
    // the area's edge instead.
    if (length >= areaLength) {
        return areaStart;
    }
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

QRect fitWithin(const QRect& window, const QRect& area) {
    return {fitStart(window.x(), window.width(), area.x(), area.width()),
            fitStart(window.y(), window.height(), area.y(), area.height()), window.width(),
            window.height()};
}

} // namespace brimline
