/*
 * Draws a measured total on two lent surfaces against a fixed 800,000,000 full width. prepare
 * clears both, stores the bar's outer size rounded to whole units and draws the scale marks on the
 * strip. drawBar then fills the bar in green, yellow and red bands from that stored size, so
 * prepare must run first.
 */
#include "core/GaugeRenderer.h"

#include "core/Numbers.h"

#include <array>
#include <string_view>

namespace brimline {

namespace {

constexpr double bytesPerMillion = 1'000'000.0;
constexpr double fullScale = 800'000'000.0;
constexpr double lowBandEnd = 650'000'000.0;
constexpr double middleBandEnd = 700'000'000.0;
constexpr double labelOffset = 50.0;
constexpr float labelPoints = 8.0F;

struct ScaleMark {
    double millions;
    std::string_view label;
};
constexpr std::array<ScaleMark, 8> scaleMarks{{{100, "100"},
                                               {200, "200"},
                                               {300, "300"},
                                               {400, "400"},
                                               {500, "500"},
                                               {600, "600"},
                                               {650, "650"},
                                               {700, "700"}}};

// Coordinates are computed in double precision and handed over in single precision.
float single(double value) {
    return static_cast<float>(value);
}

} // namespace

GaugeRenderer::GaugeRenderer(GaugeSurface& bar, GaugeSurface& strip) : m_bar(bar), m_strip(strip) {}

void GaugeRenderer::prepare() {
    m_bar.clear();
    m_strip.clear();
    m_gaugeWidth = roundToInt32(m_bar.outerWidth());
    m_gaugeHeight = roundToInt32(m_bar.outerHeight());
    drawScale();
}

void GaugeRenderer::drawScale() {
    const double width = m_gaugeWidth;
    const double height = m_gaugeHeight;
    for (const ScaleMark& mark : scaleMarks) {
        // Each mark sits at its share of full scale: with a width of 800, the 650 mark is at 800 ×
        // 650,000,000 / 800,000,000 = 650.
        const double x = width * (mark.millions * bytesPerMillion / fullScale);
        m_strip.relativeLine(single(x), 0.0F, 0.0F, single(height), black);
        m_strip.textPosition(single(x + labelOffset), 0.0F);
        m_strip.fontSize(labelPoints);
        m_strip.print(mark.label);
    }
}

void GaugeRenderer::drawBar(std::int32_t totalUnits) {
    const double width = m_gaugeWidth;
    const double height = m_gaugeHeight;
    const double total = totalUnits;
    const double totalX = width * (total / fullScale);
    const double lowEndX = width * (lowBandEnd / fullScale);
    const double middleEndX = width * (middleBandEnd / fullScale);

    // Below 650,000,000 only green is drawn; with width 800 and a total of 500,000,000, green
    // covers 0 to 500 and button face covers 501 to 800.
    if (total < lowBandEnd) {
        m_bar.filledBox(0.0F, 0.0F, single(totalX), single(height), green);
        m_bar.filledBox(single(totalX + 1.0), 0.0F, single(width), single(height), buttonFace);
        return;
    }
    m_bar.filledBox(0.0F, 0.0F, single(lowEndX), single(height), green);
    // Each box starts one unit past the previous box's end because filledBox includes both edges,
    // so neighbouring boxes would otherwise share a column.
    m_bar.filledBox(single(lowEndX + 1.0), 0.0F, single(middleEndX), single(height), yellow);
    // From 650,000,000 to 700,000,000 inclusive the yellow band is drawn whole and then covered
    // beyond the total; above that, red fills everything past the yellow band.
    if (total <= middleBandEnd) {
        // Button face over the yellow beyond the total.
        m_bar.filledBox(single(totalX + 1.0), 0.0F, single(width), single(height), buttonFace);
    } else {
        m_bar.filledBox(single(middleEndX + 1.0), 0.0F, single(width), single(height), red);
    }
}

} // namespace brimline
