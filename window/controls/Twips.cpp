/*
 * Converts between twips and pixels with the widget's logical dpi read once at construction; x and
 * y round, while the pixels and twips pairs stay unrounded and invert each other.
 */
#include "window/controls/Twips.h"

#include <QWidget>
#include <cmath>

namespace brimline {

namespace {

constexpr double twipsPerInch = 1440.0;

} // namespace

Twips::Twips(const QWidget& widget) : m_dpiX(widget.logicalDpiX()), m_dpiY(widget.logicalDpiY()) {}

int Twips::x(double twips) const {
    return static_cast<int>(std::lround(pixelsX(twips)));
}

int Twips::y(double twips) const {
    return static_cast<int>(std::lround(pixelsY(twips)));
}

double Twips::pixelsX(double twips) const {
    return twips * m_dpiX / twipsPerInch;
}

double Twips::pixelsY(double twips) const {
    return twips * m_dpiY / twipsPerInch;
}

double Twips::twipsX(double pixels) const {
    return pixels * twipsPerInch / m_dpiX;
}

double Twips::twipsY(double pixels) const {
    return pixels * twipsPerInch / m_dpiY;
}

// Each value rounds on its own: at 96 dpi a left of 10 and width of 10 twips give 1 and 1 pixels.
QRect Twips::rect(double left, double top, double width, double height) const {
    return {x(left), y(top), x(width), y(height)};
}

} // namespace brimline
