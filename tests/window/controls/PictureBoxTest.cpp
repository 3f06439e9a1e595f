/*
 * Checks PictureBox on the offscreen platform by reading the image its drawing() returns. The
 * fixture gives the box a two-pixel sunken panel frame and a 353 by 17 pixel geometry, so the
 * inner drawing area is smaller than the outer size. The tests cover twip coordinates, colour
 * values, a user scale, text placement and drawing done while the box is hidden.
 */
#include "window/controls/PictureBox.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace brimline {
namespace {

// Twips are converted with the screen's logical resolution; the offscreen screen has 96 dpi,
// 15 twips to the pixel.
struct PictureBoxTest : ::testing::Test {
    QWidget window;
    PictureBox box{&window};

    PictureBoxTest() {
        EXPECT_EQ(window.logicalDpiX(), 96);
        box.setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        box.setGeometry(16, 304, 353, 17); // 5295 x 255 twips
    }

    [[nodiscard]] QColor pixel(int x, int y) { return box.drawing().pixelColor(x, y); }
};

TEST_F(PictureBoxTest, DrawsInTwipsInsideItsBorderAndGivesItsOuterSize) {
    box.clear();
    box.filledBox(0, 0, 150, 255, green);

    // The frame takes two pixels on each side: 353 - 4 = 349 and 17 - 4 = 13.
    EXPECT_EQ(box.drawing().size(), QSize(349, 13));
    // 150 twips is 10 pixels, and the fill covers columns 0 through 10, so column 11 still shows
    // the cleared button colour.
    EXPECT_EQ(pixel(0, 0), QColor(0, 255, 0));
    EXPECT_EQ(pixel(10, 12), QColor(0, 255, 0));
    EXPECT_EQ(pixel(11, 0), box.palette().color(QPalette::Button));
    // The outer size covers the whole widget, frame included, in twips.
    EXPECT_DOUBLE_EQ(box.outerWidth(), 5295);
    EXPECT_DOUBLE_EQ(box.outerHeight(), 255);
}

TEST_F(PictureBoxTest, ColoursAreBlueGreenRedAndSystemColoursByIndex) {
    // Colours read as 0x00BBGGRR: the low byte FF is red, FF is green and C0 is blue, giving (255,
    // 255, 192).
    box.filledBox(0, 0, 15, 15, 0x00C0FFFF);
    box.filledBox(30, 0, 45, 15, red);
    // Back colour and fill colour are given as system colour indexes; buttonFace draws the
    // palette's Button colour.
    box.setBackColour(windowText);
    box.filledBox(60, 0, 75, 15, buttonFace);

    EXPECT_EQ(pixel(0, 0), QColor(255, 255, 192));
    // 30 twips is pixel column 2 and 60 twips is column 4.
    EXPECT_EQ(pixel(2, 0), QColor(255, 0, 0));
    EXPECT_EQ(pixel(4, 0), box.palette().color(QPalette::Button));
}

TEST_F(PictureBoxTest, AUserScaleStretchesItsUnitsOverTheInnerArea) {
    box.setFrameStyle(QFrame::NoFrame);
    box.setUserScale(5235, 135);
    box.resize(353, 9);

    box.clear();
    // The user scale spreads 5235 units over 353 pixels: 5235 * 100 / 800 = 654.375 units, times
    // 353 / 5235, is 44.125, so only column 44 is inked. Vertically 135 units over 9 pixels is 15
    // units per pixel.
    box.relativeLine(5235.0F * 100 / 800, 0, 0, 135, black);

    EXPECT_DOUBLE_EQ(box.outerWidth(), 5235);
    EXPECT_EQ(pixel(44, 4), QColor(0, 0, 0));
    EXPECT_EQ(pixel(43, 4), box.palette().color(QPalette::Button));
    EXPECT_EQ(pixel(45, 4), box.palette().color(QPalette::Button));
}

TEST_F(PictureBoxTest, PrintsTextAtTheTextPositionInTheForeColour) {
    box.clear();
    // 750 twips is 50 pixels, so no ink may fall left of column 50.
    box.textPosition(750, 0);
    box.fontSize(8);
    box.print("700");

    int inked = 0;
    int inkedLeftOfPosition = 0;
    for (int x = 0; x < box.drawing().width(); ++x) {
        for (int y = 0; y < box.drawing().height(); ++y) {
            if (pixel(x, y) != box.palette().color(QPalette::Button)) {
                ++inked;
                inkedLeftOfPosition += x < 50 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(inkedLeftOfPosition, 0);
}

TEST_F(PictureBoxTest, TheDrawingPersistsWhileHidden) {
    window.show();
    box.clear();
    box.filledBox(0, 0, 5295, 255, yellow);
    box.hide();
    // Drawn while the box is hidden; after show, column 0 is red and column 348 keeps the yellow.
    box.filledBox(0, 0, 15, 255, red);
    box.show();

    EXPECT_EQ(pixel(0, 5), QColor(255, 0, 0));
    EXPECT_EQ(pixel(348, 5), QColor(255, 255, 0));
    // The grabbed widget includes the two-pixel frame, so drawing pixel (348, 5) sits at (350, 7).
    EXPECT_EQ(box.grab().toImage().pixelColor(2 + 348, 2 + 5), QColor(255, 255, 0));
}

} // namespace
} // namespace brimline
