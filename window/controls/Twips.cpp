#include "window/controls/Twips.h"

#include <QWidget>
#include <cmath>

namespace brimline {

namespace {

constexpr double twipsPerInch = 1440.0;

} // namespace

Twips::Twips(const QWidget& widget) : m_dpiX(widget.logicalDpiX()), m_dpiY(widget.logicalDpiY()) {}

int Twips::x(double twips) const {
    return static_cast<int>(std::lround(twips * m_dpiX / twipsPerInch));
}

int Twips::y(double twips) const {
    return static_cast<int>(std::lround(twips * m_dpiY / twipsPerInch));
}

QRect Twips::rect(double left, double top, double width, double height) const {
    return {x(left), y(top), x(width), y(height)};
}

} // namespace brimline
