/*
 * Decodes one UTF-8 character at a position: the lead byte sets the length and its payload bits,
 * each later byte adds six bits, and a sequence running past the end reports whether only
 * continuation bytes follow.
 */
#include "core/image/Utf8.h"

namespace brimline::image {

namespace {

// Whether every byte of `text` from `from` on continues a character.
bool onlyContinuations(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0U) != 0x80U) {
            return false;
        }
    }
    return true;
}

} // namespace

Utf8Character readUtf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t value = 0;
    // The second byte's range rules out the overlong forms, the surrogates and what lies beyond
    // U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0FU;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07U;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    if (at + length > text.size()) {
        // Length zero keeps it invalid; for E2 82 at the end of a text, the check starts at 82, a
        // continuation byte, so the flag is true.
        return {0, 0, onlyContinuations(text, at + 1)};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        // Only the second byte has the narrowed range: E0 sets its low to A0, so E0 9F BF fails
        // here. Every later byte must be 80 to BF.
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return {};
        }
        value = (value << 6U) | (next & 0x3FU);
    }
    return {value, length};
}

} // namespace brimline::image
