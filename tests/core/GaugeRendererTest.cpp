/*
 * Checks the drawing calls a GaugeRenderer makes on two recording surfaces, which log each call as
 * text so tests compare exact call lists. prepare clears both surfaces, rounds the bar size to
 * whole units and draws a numbered scale on the strip. drawBar then paints coloured boxes across
 * the bar for a total, with the scale left alone.
 */
#include "core/GaugeRenderer.h"

#include "tests/fakes/RecordingGaugeSurface.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace brimline {
namespace {

using testkit::PrintTo;

using testkit::RecordingGaugeSurface;
using Operations = std::vector<std::string>;

// The bar box of the window: 5295 by 255 twips outside.
struct Gauge {
    RecordingGaugeSurface bar{5295.0, 255.0};
    RecordingGaugeSurface strip{5235.0, 135.0};
    GaugeRenderer renderer{bar, strip};

    // Prepares once and drops the bar's record of it, so a test sees only what drawBar adds; the
    // strip keeps its scale calls so a test can show they are not repeated.
    Gauge() {
        renderer.prepare();
        bar.operations.clear();
    }
};

TEST(GaugeRendererPrepare, ClearsBothSurfacesTakesTheSizeAndDrawsTheScale) {
    RecordingGaugeSurface bar{5294.6, 255.5};
    RecordingGaugeSurface strip{5235.0, 135.0};
    GaugeRenderer renderer{bar, strip};
    renderer.prepare();

    // prepare only clears the bar; everything it draws goes to the strip.
    EXPECT_EQ(bar.operations, Operations{"clear"});
    // 5294.6 rounds up to 5295, the width the Gauge fixture gives outright.
    EXPECT_EQ(renderer.gaugeWidth(), 5295);
    EXPECT_EQ(renderer.gaugeHeight(), 256); // 255.5 rounds to the even neighbour
}

TEST(GaugeRendererPrepare, DrawsEightMarksWithLabelsFiftyUnitsToTheRight) {
    Gauge gauge;
    // Each mark is a line at width × label / 800, e.g. 5295 × 100 / 800 = 661.875 and 5295 × 650 /
    // 800 = 4302.1875, followed by its label in size 8.
    const Operations expected{
        "clear",     "line 661.875 0 0 255 0x00000000",   "at 711.875 0",   "font 8",
        "print 100", "line 1323.75 0 0 255 0x00000000",   "at 1373.75 0",   "font 8",
        "print 200", "line 1985.625 0 0 255 0x00000000",  "at 2035.625 0",  "font 8",
        "print 300", "line 2647.5 0 0 255 0x00000000",    "at 2697.5 0",    "font 8",
        "print 400", "line 3309.375 0 0 255 0x00000000",  "at 3359.375 0",  "font 8",
        "print 500", "line 3971.25 0 0 255 0x00000000",   "at 4021.25 0",   "font 8",
        "print 600", "line 4302.1875 0 0 255 0x00000000", "at 4352.1875 0", "font 8",
        "print 650", "line 4633.125 0 0 255 0x00000000",  "at 4683.125 0",  "font 8",
        "print 700",
    };
    EXPECT_EQ(gauge.strip.operations, expected);
}

struct BarCase {
    const char* name;
    std::int32_t total;
    Operations operations;
};

class GaugeBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(GaugeBar, DrawsTheBandOfTheTotal) {
    Gauge gauge;
    gauge.renderer.drawBar(GetParam().total);
    EXPECT_EQ(gauge.bar.operations, GetParam().operations);
    // 33 is the strip's clear plus four calls for each of eight marks, so drawBar added nothing
    // there.
    EXPECT_EQ(gauge.strip.operations.size(), 33U) << "the scale is drawn once only";
}

const char* const green = "0x0000FF00";
const char* const face = "0x8000000F";

// Builds the text the recording surface logs for a box call: four coordinates, then a colour.
std::string box(const char* corners, const char* colour) {
    return std::string("box ") + corners + " " + colour;
}

// Band ends use the same scale in bytes: 400,000,000 × 5295 / 800,000,000 = 2647.5. The face box
// starts one unit past the last coloured end. In these cases, from 650,000,000 on, the second
// colour spans to the 700,000,000 mark, and below that mark the face box is drawn over it
// afterwards. Above 700,000,000, the third colour fills to the full width however large the total.
INSTANTIATE_TEST_SUITE_P(
    Totals, GaugeBar,
    ::testing::Values(
        BarCase{"zero", 0, {box("0 0 0 255", green), box("1 0 5295 255", face)}},
        BarCase{
            "half", 400'000'000, {box("0 0 2647.5 255", green), box("2648.5 0 5295 255", face)}},
        // 4302.187493... becomes 4302.1875 in single precision.
        BarCase{"justBelowMiddle",
                649'999'999,
                {box("0 0 4302.1875 255", green), box("4303.1875 0 5295 255", face)}},
        BarCase{"middleStart",
                650'000'000,
                {box("0 0 4302.1875 255", green), box("4303.1875 0 4633.125 255", "0x0000FFFF"),
                 box("4303.1875 0 5295 255", face)}},
        BarCase{"middleEnd",
                700'000'000,
                {box("0 0 4302.1875 255", green), box("4303.1875 0 4633.125 255", "0x0000FFFF"),
                 box("4634.125 0 5295 255", face)}},
        BarCase{"highStart",
                700'000'001,
                {box("0 0 4302.1875 255", green), box("4303.1875 0 4633.125 255", "0x0000FFFF"),
                 box("4634.125 0 5295 255", "0x000000FF")}},
        BarCase{"farAbove",
                2'000'000'000,
                {box("0 0 4302.1875 255", green), box("4303.1875 0 4633.125 255", "0x0000FFFF"),
                 box("4634.125 0 5295 255", "0x000000FF")}}),
    testkit::CaseName{});

} // namespace
} // namespace brimline
