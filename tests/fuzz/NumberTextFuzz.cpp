// Feeds arbitrary bytes to the custom-size parser and checks it against a reference reading
// of the same text: a text is numeric exactly when the reference finds a plain decimal number
// in it, and a numeric text converts to the reference's rounding of its digits, computed in
// 128 bits, or fails exactly when that lies outside the 32-bit range.

#include "core/Failure.h"
#include "core/NumberText.h"
#include "tests/fuzz/Require.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct ReferenceNumber {
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
};

// The full-width forms an input method types, by code point.
std::optional<char> asciiForm(char32_t codePoint) {
    if (codePoint >= U'\uFF10' && codePoint <= U'\uFF19') {
        return static_cast<char>('0' + (codePoint - U'\uFF10'));
    }
    switch (codePoint) {
    case U'\uFF0B':
        return '+';
    case U'\uFF0D':
        return '-';
    case U'\uFF0E':
        return '.';
    case U'\u3000':
        return ' ';
    default:
        return std::nullopt;
    }
}

// Decodes the text as UTF-8 and folds the full-width forms; any other non-ASCII character, or
// bytes that are not UTF-8, make it no number.
std::optional<std::string> folded(std::string_view text) {
    std::string ascii;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            ascii += static_cast<char>(lead);
            ++at;
            continue;
        }
        if ((lead & 0xF0) != 0xE0 || at + 2 >= text.size()) {
            return std::nullopt;
        }
        const auto second = static_cast<unsigned char>(text[at + 1]);
        const auto third = static_cast<unsigned char>(text[at + 2]);
        if ((second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) {
            return std::nullopt;
        }
        const char32_t codePoint =
            ((lead & 0x0Fu) << 12) | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
        const auto form = asciiForm(codePoint);
        if (!form) {
            return std::nullopt;
        }
        ascii += *form;
        at += 3;
    }
    return ascii;
}

std::optional<ReferenceNumber> referenceReading(std::string_view text) {
    const auto ascii = folded(text);
    if (!ascii) {
        return std::nullopt;
    }
    const std::size_t first = ascii->find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t last = ascii->find_last_not_of(" \t");
    std::string_view body = std::string_view(*ascii).substr(first, last - first + 1);
    ReferenceNumber number;
    if (body.front() == '+' || body.front() == '-') {
        number.negative = body.front() == '-';
        body.remove_prefix(1);
    }
    bool afterPoint = false;
    for (const char c : body) {
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            (afterPoint ? number.fractionDigits : number.integerDigits) += c;
        } else {
            return std::nullopt;
        }
    }
    if (number.integerDigits.empty() && number.fractionDigits.empty()) {
        return std::nullopt;
    }
    return number;
}

// The nearest integer, halves to even, or nothing when it leaves the 32-bit range.
std::optional<std::int32_t> referenceValue(const ReferenceNumber& number) {
    const std::size_t significant = number.integerDigits.find_first_not_of('0');
    const std::string digits =
        significant == std::string::npos ? std::string() : number.integerDigits.substr(significant);
    if (digits.size() > 30) {
        return std::nullopt;
    }
    __int128 magnitude = 0;
    for (const char c : digits) {
        magnitude = magnitude * 10 + (c - '0');
    }
    // A fraction's digits, trailing zeros dropped, compare with "5" as the fractions do.
    std::string fraction = number.fractionDigits;
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    const int againstHalf = fraction.compare("5");
    if (!fraction.empty() && (againstHalf > 0 || (againstHalf == 0 && magnitude % 2 == 1))) {
        ++magnitude;
    }
    const __int128 value = number.negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto reference = referenceReading(text);
    brimline::fuzz::require(brimline::isNumericText(text) == reference.has_value());
    const std::optional<std::int32_t> expected =
        reference ? referenceValue(*reference) : std::nullopt;
    try {
        const std::int32_t converted = brimline::textToInt32(text);
        brimline::fuzz::require(expected.has_value() && converted == *expected);
    } catch (const brimline::Failure&) {
        brimline::fuzz::require(!expected.has_value());
    }
    return 0;
}
