#pragma once

#include "core/GaugeSurface.h"

#include <string>
#include <vector>

namespace brimline::testkit {

// Records every drawing operation as a line of text with the exact single-precision values
// (shortest decimal form that reads back as the same float).
class RecordingGaugeSurface : public GaugeSurface {
public:
    RecordingGaugeSurface(double outerWidth, double outerHeight)
        : m_outerWidth(outerWidth), m_outerHeight(outerHeight) {}

    void clear() override;
    void filledBox(float x1, float y1, float x2, float y2, Colour colour) override;
    void relativeLine(float x, float y, float dx, float dy, Colour colour) override;
    void textPosition(float x, float y) override;
    void fontSize(float points) override;
    void print(std::string_view text) override;
    double outerWidth() const override { return m_outerWidth; }
    double outerHeight() const override { return m_outerHeight; }

    std::vector<std::string> operations;

private:
    double m_outerWidth;
    double m_outerHeight;
};

// The shortest decimal text of a float, as the recording writes it.
std::string floatText(float value);

} // namespace brimline::testkit
