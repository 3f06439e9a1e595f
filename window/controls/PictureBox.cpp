/*
 * Keeps a widget-sized image as the surface the gauge calls draw on and paints it on each repaint.
 * Each drawing call maps its coordinates from box units to twips to pixels, draws on canvas() and
 * requests a repaint. canvas() resizes the image to the current inner area at the device pixel
 * ratio before any drawing or painting.
 */
#include "window/controls/PictureBox.h"

#include "window/controls/QtText.h"
#include "window/controls/Twips.h"

#include <QPainter>
#include <cmath>

namespace brimline {

namespace {

// Turns logical dpi into the dots per metre an image stores: 96 dpi gives 3780 after rounding.
constexpr double metresPerInch = 0.0254;

} // namespace

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {}

void PictureBox::setUserScale(double unitsAcross, double unitsDown) {
    m_unitsAcross = unitsAcross;
    m_unitsDown = unitsDown;
}

void PictureBox::setBackColour(Colour colour) {
    m_backColour = colour;
}

void PictureBox::setForeColour(Colour colour) {
    m_foreColour = colour;
}

QImage& PictureBox::canvas() {
    const qreal ratio = devicePixelRatioF();
    const QSize size = contentsRect().size() * ratio;
    // Rebuilt only when the inner size or ratio changes: the old drawing is copied to the
    // top-left, new area gets the back colour, and a shrink crops it.
    if (m_image.size() != size) {
        QImage resized(size, QImage::Format_RGB32);
        resized.setDevicePixelRatio(ratio);
        // Text is sized in points at the screen's resolution, as on the box itself.
        resized.setDotsPerMeterX(static_cast<int>(std::lround(logicalDpiX() / metresPerInch)));
        resized.setDotsPerMeterY(static_cast<int>(std::lround(logicalDpiY() / metresPerInch)));
        resized.fill(qtColour(m_backColour));
        QPainter(&resized).drawImage(0, 0, m_image);
        m_image = resized;
    }
    return m_image;
}

const QImage& PictureBox::drawing() {
    return canvas();
}

void PictureBox::clear() {
    canvas().fill(qtColour(m_backColour));
    update();
}

// Boxes and lines land on the device's own pixels: at a device pixel ratio of 2 an edge can
// fall on any of the twice as many pixels, as crisp as at 1x, not on every second one only.
void PictureBox::filledBox(float x1, float y1, float x2, float y2, Colour colour) {
    QPainter painter(&canvas());
    const qreal ratio = m_image.devicePixelRatio();
    // A painter on an image with a device pixel ratio works in logical pixels; scaling by its
    // inverse lets the device-pixel points from toPixels land one to one.
    painter.scale(1 / ratio, 1 / ratio);
    const QRect box = QRect(toPixels(x1, y1, ratio), toPixels(x2, y2, ratio)).normalized();
    painter.fillRect(box, qtColour(colour));
    update();
}

void PictureBox::relativeLine(float x, float y, float dx, float dy, Colour colour) {
    QPainter painter(&canvas());
    const qreal ratio = m_image.devicePixelRatio();
    painter.scale(1 / ratio, 1 / ratio);
    painter.setPen(QPen(qtColour(colour), 0));
    painter.drawLine(toPixels(x, y, ratio), toPixels(x + dx, y + dy, ratio));
    update();
}

void PictureBox::textPosition(float x, float y) {
    m_textPosition = QPointF(x, y);
}

void PictureBox::fontSize(float points) {
    m_fontPoints = points;
}

void PictureBox::print(std::string_view text) {
    QPainter painter(&canvas());
    QFont font = this->font();
    if (m_fontPoints > 0) {
        font.setPointSizeF(m_fontPoints);
    }
    painter.setFont(font);
    painter.setPen(qtColour(m_foreColour));
    // The painter is not scaled here, so the point is in logical pixels and the image's ratio maps
    // it.
    const QPoint topLeft =
        toPixels(static_cast<float>(m_textPosition.x()), static_cast<float>(m_textPosition.y()));
    painter.drawText(QRect(topLeft, QSize(m_image.width(), m_image.height())),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, toQString(text));
    update();
}

double PictureBox::outerWidth() const {
    // Measures the whole widget, frame included, while the unit size comes from the inner area
    // alone.
    return Twips(*this).twipsX(width()) / twipsPerUnitX();
}

double PictureBox::outerHeight() const {
    return Twips(*this).twipsY(height()) / twipsPerUnitY();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter(this).drawImage(contentsRect().topLeft(), canvas());
}

QColor PictureBox::qtColour(Colour colour) const {
    // With the top bit set, the low byte picks a palette colour: WindowText when it matches
    // windowText's low byte, Button otherwise; else the bytes run red, green, blue from the low
    // end, so 0x0000FF is pure red.
    if ((colour & 0x80000000U) != 0) {
        return (colour & 0xFFU) == (windowText & 0xFFU) ? palette().color(QPalette::WindowText)
                                                        : palette().color(QPalette::Button);
    }
    return QColor(static_cast<int>(colour & 0xFFU), static_cast<int>((colour >> 8U) & 0xFFU),
                  static_cast<int>((colour >> 16U) & 0xFFU));
}

double PictureBox::twipsPerUnitX() const {
    const double innerTwips = Twips(*this).twipsX(contentsRect().width());
    // A 200-pixel inner width at 96 dpi is 3000 twips; 100 units across gives 30 twips per unit;
    // with no user scale a unit is a twip.
    return m_unitsAcross > 0 ? innerTwips / m_unitsAcross : 1.0;
}

double PictureBox::twipsPerUnitY() const {
    const double innerTwips = Twips(*this).twipsY(contentsRect().height());
    return m_unitsDown > 0 ? innerTwips / m_unitsDown : 1.0;
}

QPoint PictureBox::toPixels(float x, float y, double ratio) const {
    const Twips twips(*this);
    const double px = twips.pixelsX(x * twipsPerUnitX()) * ratio;
    const double py = twips.pixelsY(y * twipsPerUnitY()) * ratio;
    // Floors rather than rounds, so a point inside a pixel stays on it: 15 twips at 96 dpi and
    // ratio 2 give 2.
    return {static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py))};
}

} // namespace brimline
