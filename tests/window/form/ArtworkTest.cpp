#include "window/form/Artwork.h"

#include "Form1Fixture.h"

#include <QImage>

namespace brimline {
namespace {

using testkit::Form1Fixture;

QImage windowIconAt(const QWidget& window, int side) {
    return window.windowIcon()
        .pixmap(QSize(side, side))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class ArtworkTest : public Form1Fixture {};

// A window system asks for the icon at many sizes (title bars, task switchers, high-dpi
// screens); each must be drawn at that size, not blown up from a small picture.
TEST_F(ArtworkTest, TheWindowIconIsDrawnAfreshAtEverySize) {
    for (const int side : {16, 22, 32, 48, 64, 96, 128, 256, 512}) {
        SCOPED_TRACE(side);
        const QImage icon = windowIconAt(form(), side);
        ASSERT_EQ(icon.size(), QSize(side, side));
        EXPECT_EQ(icon, Artwork::iconImage(QSize(side, side)));
    }
    const QImage blownUp = Artwork::iconImage(QSize(32, 32)).scaled(256, 256);
    EXPECT_NE(windowIconAt(form(), 256),
              blownUp.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// The drawing itself: a disc above a green, yellow and red gauge, transparent round it.
TEST_F(ArtworkTest, TheIconShowsTheDiscAndTheGaugeOnATransparentGround) {
    const QImage icon = Artwork::iconImage(QSize(256, 256));
    EXPECT_EQ(icon.pixelColor(2, 2).alpha(), 0);
    EXPECT_EQ(icon.pixelColor(60, 112), QColor(0xd6, 0xdc, 0xe8));
    EXPECT_EQ(icon.pixelColor(90, 210), QColor(0x00, 0xc8, 0x00));
    EXPECT_EQ(icon.pixelColor(175, 210), QColor(0xff, 0xdc, 0x00));
    EXPECT_EQ(icon.pixelColor(210, 210), QColor(0xe6, 0x00, 0x00));
}

} // namespace
} // namespace brimline
