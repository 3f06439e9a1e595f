#pragma once

#include <cstdint>
#include <string_view>

namespace brimline {

// Colours are 0x00BBGGRR; a value with the high bit set names a system colour by its index.
using Colour = std::uint32_t;
inline constexpr Colour black = 0x000000;
inline constexpr Colour green = 0x00FF00;
inline constexpr Colour yellow = 0x00FFFF;
inline constexpr Colour red = 0x0000FF;
inline constexpr Colour buttonFace = 0x8000000F;
inline constexpr Colour windowText = 0x80000008;

// A drawing area that the window lends to the gauge. Coordinates are in the surface's own
// units, origin at the top left of its drawing area; whatever is drawn stays until it is
// drawn over or cleared, also while the surface is hidden.
class GaugeSurface {
public:
    virtual ~GaugeSurface() = default;

    virtual void clear() = 0;
    // Fills the rectangle with corners (x1, y1) and (x2, y2), edges included.
    virtual void filledBox(float x1, float y1, float x2, float y2, Colour colour) = 0;
    // A one-pixel line from (x, y) to (x + dx, y + dy).
    virtual void relativeLine(float x, float y, float dx, float dy, Colour colour) = 0;
    // Where the next printed text begins (its top left corner).
    virtual void textPosition(float x, float y) = 0;
    virtual void fontSize(float points) = 0;
    virtual void print(std::string_view text) = 0;

    // The outer size, border included, in the surface's own units.
    [[nodiscard]] virtual double outerWidth() const = 0;
    [[nodiscard]] virtual double outerHeight() const = 0;
};

} // namespace brimline
