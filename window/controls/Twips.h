#pragma once

#include <QRect>

class QWidget;

namespace brimline {

// Converts the layout's twips (1440 to the inch) to pixels at the screen's logical
// resolution: 15 twips to the pixel at 96 dpi.
class Twips {
public:
    explicit Twips(const QWidget& widget);

    // Rounded to whole pixels.
    [[nodiscard]] int x(double twips) const;
    [[nodiscard]] int y(double twips) const;
    // Unrounded, both ways.
    [[nodiscard]] double pixelsX(double twips) const;
    [[nodiscard]] double pixelsY(double twips) const;
    [[nodiscard]] double twipsX(double pixels) const;
    [[nodiscard]] double twipsY(double pixels) const;
    [[nodiscard]] QRect rect(double left, double top, double width, double height) const;

private:
    double m_dpiX;
    double m_dpiY;
};

} // namespace brimline
