#pragma once

#include "core/GaugeSurface.h"

#include <QFrame>
#include <QImage>

namespace brimline {

// A drawing area that keeps what is drawn on it in an image of its own: the drawing stays
// while the box is hidden and shows again when it is shown. Coordinates are in the box's
// own scale: twips, or a user scale of so many units across and down its inner area.
class PictureBox : public QFrame, public GaugeSurface {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent);

    void setUserScale(double unitsAcross, double unitsDown);
    void setBackColour(Colour colour);
    void setForeColour(Colour colour);

    void clear() override;
    void filledBox(float x1, float y1, float x2, float y2, Colour colour) override;
    void relativeLine(float x, float y, float dx, float dy, Colour colour) override;
    void textPosition(float x, float y) override;
    void fontSize(float points) override;
    void print(std::string_view text) override;
    [[nodiscard]] double outerWidth() const override;
    [[nodiscard]] double outerHeight() const override;

    // What is drawn, at the box's device pixel ratio.
    [[nodiscard]] const QImage& drawing();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage& canvas();
    [[nodiscard]] QColor qtColour(Colour colour) const;
    [[nodiscard]] double twipsPerUnitX() const;
    [[nodiscard]] double twipsPerUnitY() const;
    // A point in the box's pixels; with a device pixel ratio, in device pixels.
    [[nodiscard]] QPoint toPixels(float x, float y, double ratio = 1) const;

    QImage m_image;
    Colour m_backColour = buttonFace;
    Colour m_foreColour = windowText;
    double m_unitsAcross = 0; // 0: twips
    double m_unitsDown = 0;
    QPointF m_textPosition;
    float m_fontPoints = 0;
};

} // namespace brimline
