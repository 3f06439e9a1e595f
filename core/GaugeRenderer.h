#pragma once

#include "core/GaugeSurface.h"

#include <cstdint>

namespace brimline {

// Draws the measured total against the fixed 0 to 800,000,000 scale: the scale strip once,
// the bar after every complete measuring cycle.
class GaugeRenderer {
public:
    GaugeRenderer(GaugeSurface& bar, GaugeSurface& strip);

    // Clears both surfaces, takes the bar's outer size and draws the scale on the strip.
    void prepare();
    // Redraws the bar for a total in the current unit (never negative).
    void drawBar(std::int32_t totalUnits);

    [[nodiscard]] std::int32_t gaugeWidth() const { return m_gaugeWidth; }
    [[nodiscard]] std::int32_t gaugeHeight() const { return m_gaugeHeight; }

private:
    void drawScale();

    GaugeSurface& m_bar;
    GaugeSurface& m_strip;
    std::int32_t m_gaugeWidth = 0;
    std::int32_t m_gaugeHeight = 0;
};

} // namespace brimline
