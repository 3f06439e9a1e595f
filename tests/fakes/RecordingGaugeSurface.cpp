/*
 * Each drawing call appends one line made of an operation word and its arguments separated by
 * spaces. Floats use their shortest round-trip form and colours use eight upper-case hex digits
 * after "0x", so filledBox(0, 0, 10.5f, 4, 255) records "box 0 0 10.5 4 0x000000FF".
 */
#include "tests/fakes/RecordingGaugeSurface.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace brimline::testkit {

namespace {

std::string colourText(Colour colour) {
    // Sixteen bytes hold "0x", eight digits and the terminating NUL.
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "0x%08X", colour);
    return buffer.data();
}

} // namespace

// Kept outside the anonymous namespace because the header declares it for tests. std::to_chars
// with no format gives the shortest text that reads back as the same float, such as 0.1f giving
// "0.1". It writes no NUL, so the string is built from the start of the buffer up to result.ptr.
std::string floatText(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

void RecordingGaugeSurface::clear() {
    operations.emplace_back("clear");
}

void RecordingGaugeSurface::filledBox(float x1, float y1, float x2, float y2, Colour colour) {
    operations.push_back("box " + floatText(x1) + " " + floatText(y1) + " " + floatText(x2) + " " +
                         floatText(y2) + " " + colourText(colour));
}

void RecordingGaugeSurface::relativeLine(float x, float y, float dx, float dy, Colour colour) {
    operations.push_back("line " + floatText(x) + " " + floatText(y) + " " + floatText(dx) + " " +
                         floatText(dy) + " " + colourText(colour));
}

void RecordingGaugeSurface::textPosition(float x, float y) {
    operations.push_back("at " + floatText(x) + " " + floatText(y));
}

void RecordingGaugeSurface::fontSize(float points) {
    operations.push_back("font " + floatText(points));
}

void RecordingGaugeSurface::print(std::string_view text) {
    operations.push_back("print " + std::string(text));
}

} // namespace brimline::testkit
