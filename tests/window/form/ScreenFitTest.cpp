/*
 * Table-driven test of fitWithin, which moves a window rectangle so that it lies whole inside a
 * screen area. Each case gives the window, the area and the expected rectangle, and gtest takes
 * the test name from the case's name.
 */
#include "window/form/ScreenFit.h"

#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

namespace brimline {
namespace {

struct FitCase {
    std::string name;
    QRect window;
    QRect area;
    QRect expected;
};

class ScreenFitTest : public ::testing::TestWithParam<FitCase> {};

// Worked cases: tooLowAt2xOn1080 ends at 372 + 908 = 1280, 200 below 1080, so its top moves to
// 172. pastTheRightEdge overruns 1920 by 44, so its left moves to 1156. tallerThanTheScreen keeps
// its size and is pinned to the area's top at 0.
TEST_P(ScreenFitTest, MovesTheWindowTheLeastDistanceThatBringsItWholeInside) {
    EXPECT_EQ(fitWithin(GetParam().window, GetParam().area), GetParam().expected);
}

// The layout's place at 1x (319, 186, 382 x 454) and at 2x (638, 372, 764 x 908).
INSTANTIATE_TEST_SUITE_P(
    Places, ScreenFitTest,
    ::testing::Values(
        FitCase{"fitsAt1x", {319, 186, 382, 454}, {0, 0, 1920, 1080}, {319, 186, 382, 454}},
        FitCase{"fitsAt2xOnALargeScreen",
                {638, 372, 764, 908},
                {0, 0, 2400, 2400},
                {638, 372, 764, 908}},
        FitCase{"tooLowAt2xOn1080", {638, 372, 764, 908}, {0, 0, 1920, 1080}, {638, 172, 764, 908}},
        FitCase{"underATopPanel", {638, 372, 764, 908}, {0, 32, 1920, 1048}, {638, 172, 764, 908}},
        FitCase{
            "pastTheRightEdge", {1200, 100, 764, 908}, {0, 0, 1920, 1080}, {1156, 100, 764, 908}},
        FitCase{"leftOfAScreenThatStartsLater",
                {319, 186, 382, 454},
                {1920, 0, 1280, 1024},
                {1920, 186, 382, 454}},
        FitCase{
            "tallerThanTheScreen", {638, 372, 764, 908}, {0, 0, 1024, 768}, {260, 0, 764, 908}}),
    [](const ::testing::TestParamInfo<FitCase>& fit) { return fit.param.name; });

} // namespace
} // namespace brimline
