#include "core/image/ImageNames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brimline::image {

namespace {

constexpr char32_t unknown = U'_';
constexpr std::size_t jolietLength = 64;

} // namespace

void decodeName(std::string_view name, std::u32string& out) {
    out.clear();
    const auto byte = [&](std::size_t at) {
        return static_cast<unsigned char>(name[at]);
    };
    for (std::size_t at = 0; at < name.size();) {
        const unsigned char lead = byte(at);
        std::size_t length = 0;
        char32_t value = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            out.push_back(lead);
            ++at;
            continue;
        }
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
        }
        bool valid = length != 0 && at + length <= name.size();
        for (std::size_t i = 1; valid && i < length; ++i) {
            const unsigned char next = byte(at + i);
            valid = next >= (i == 1 ? low : 0x80) && next <= (i == 1 ? high : 0xBF);
            value = (value << 6U) | (next & 0x3FU);
        }
        if (valid) {
            out.push_back(value);
            at += length;
        } else {
            out.push_back(unknown);
            ++at;
        }
    }
}

namespace {

// Letters, digits and '_' as they are, letters upper case; anything else '_'.
char dCharacter(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return static_cast<char>(c - U'a' + U'A');
    }
    if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) {
        return static_cast<char>(c);
    }
    return '_';
}

std::string dCharacters(std::u32string_view name, std::size_t from, std::size_t count) {
    std::string out;
    for (std::size_t i = from; i < from + count; ++i) {
        out.push_back(dCharacter(name[i]));
    }
    return out;
}

// Where the extension's dot is: the last dot, unless it is the first character and more than
// an extension's three characters follow it (".config" is a hidden name, ".ini" an extension).
std::size_t extensionDot(std::u32string_view name) {
    const std::size_t dot = name.rfind(U'.');
    return dot == 0 && name.size() - 1 > 3 ? std::u32string_view::npos : dot;
}

char16_t jolietCharacter(char32_t c) {
    if (c > 0xFFFF || c < U' ') {
        return u'_';
    }
    switch (c) {
    case U'*':
    case U'/':
    case U':':
    case U';':
    case U'?':
    case U'\\':
        return u'_';
    default:
        return static_cast<char16_t>(c);
    }
}

std::u16string jolietCharacters(std::u32string_view name, std::size_t from, std::size_t count) {
    std::u16string out;
    for (std::size_t i = from; i < from + count; ++i) {
        out.push_back(jolietCharacter(name[i]));
    }
    return out;
}

} // namespace

std::string isoFileName(std::u32string_view chars) {
    const std::size_t dot = extensionDot(chars);
    const std::size_t extension = dot == std::u32string_view::npos ? 0 : chars.size() - dot - 1;
    const std::size_t base = dot == std::u32string_view::npos ? chars.size() : dot;
    std::string out = dCharacters(chars, 0, std::min<std::size_t>(base, 8));
    out.push_back('.');
    out += dCharacters(chars, base + 1, std::min<std::size_t>(extension, 3));
    return out;
}

std::string isoFolderName(std::u32string_view chars) {
    const std::size_t dot = extensionDot(chars);
    if (dot == std::u32string_view::npos || dot + 1 == chars.size()) {
        const std::size_t end = dot == std::u32string_view::npos ? chars.size() : dot;
        return dCharacters(chars, 0, std::min<std::size_t>(end, 8));
    }
    std::string out = dCharacters(chars, 0, std::min<std::size_t>(dot, 8));
    out.push_back('.');
    out += dCharacters(chars, dot + 1, std::min<std::size_t>(chars.size() - dot - 1, 3));
    return out;
}

std::u16string jolietFileName(std::u32string_view chars) {
    const std::size_t dot = chars.rfind(U'.');
    if (dot == std::u32string_view::npos || dot + 1 == chars.size()) {
        return jolietCharacters(chars, 0, std::min(chars.size(), jolietLength));
    }
    const std::size_t extension = chars.size() - dot - 1;
    const bool tooLong = chars.size() > jolietLength + 1;
    const std::size_t keptExtension =
        tooLong && extension > 3 ? (dot < jolietLength - 3 ? jolietLength - dot : 3) : extension;
    const std::size_t keptBase = tooLong ? jolietLength - keptExtension : dot;
    std::u16string out = jolietCharacters(chars, 0, keptBase);
    out.push_back(u'.');
    out += jolietCharacters(chars, dot + 1, keptExtension);
    return out;
}

std::u16string jolietFolderName(std::u32string_view chars) {
    return jolietCharacters(chars, 0, std::min(chars.size(), jolietLength));
}

// The same names straight from the bytes of a name.
namespace {

template <typename Name>
Name fromBytes(std::string_view name, Name (*convert)(std::u32string_view)) {
    std::u32string chars;
    decodeName(name, chars);
    return convert(chars);
}

} // namespace

std::string isoFileName(std::string_view name) {
    return fromBytes<std::string>(name, isoFileName);
}

std::string isoFolderName(std::string_view name) {
    return fromBytes<std::string>(name, isoFolderName);
}

std::u16string jolietFileName(std::string_view name) {
    return fromBytes<std::u16string>(name, jolietFileName);
}

std::u16string jolietFolderName(std::string_view name) {
    return fromBytes<std::u16string>(name, jolietFolderName);
}

} // namespace brimline::image
