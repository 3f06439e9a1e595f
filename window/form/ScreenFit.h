#pragma once

#include <QRect>

namespace brimline {

// The window moved the least distance that brings it whole inside the area; where it is when
// it fits already. A window larger than the area lies at the area's top or left edge.
[[nodiscard]] QRect fitWithin(const QRect& window, const QRect& area);

} // namespace brimline
