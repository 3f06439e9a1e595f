#include "core/NumberText.h"

#include "core/Failure.h"
#include "core/Numbers.h"

#include <cstdint>
#include <optional>
#include <string>

// The custom-size parser reads plain decimal numbers: blanks around them, an optional sign,
// digits, and an optional fraction after "." (digits on at least one side of the point).
// Because a Japanese input method often types full-width characters, the full-width digits
// "０" to "９", "＋", "－", "．" and the ideographic space are read as their ASCII forms.
// Exponents, thousands separators, currency signs and hexadecimal forms are not numbers here:
// a size typed that way is more likely a slip than a wish, and the box then falls back to the
// ceiling text.

namespace brimline {

namespace {

// The text with its full-width forms folded to ASCII, or nothing when it holds any other
// character outside ASCII.
std::optional<std::string> foldFullWidth(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            folded.push_back(text[i]);
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("\xE3\x80\x80")) { // ideographic space
            folded.push_back(' ');
        } else if (rest.size() >= 3 && rest.starts_with("\xEF\xBC")) {
            const auto last = static_cast<unsigned char>(rest[2]);
            if (last >= 0x90 && last <= 0x99) {
                folded.push_back(static_cast<char>('0' + (last - 0x90)));
            } else if (last == 0x8B) {
                folded.push_back('+');
            } else if (last == 0x8D) {
                folded.push_back('-');
            } else if (last == 0x8E) {
                folded.push_back('.');
            } else {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
        i += 3;
    }
    return folded;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

struct DecimalText {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
};

std::optional<DecimalText> parseDecimal(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    DecimalText number;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        number.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    number.integerDigits = text.substr(0, point);
    if (point != std::string_view::npos) {
        number.fractionDigits = text.substr(point + 1);
    }
    const auto allDigits = [](std::string_view digits) {
        for (const char c : digits) {
            if (!isDigit(c)) {
                return false;
            }
        }
        return true;
    };
    if (number.integerDigits.empty() && number.fractionDigits.empty()) {
        return std::nullopt;
    }
    if (!allDigits(number.integerDigits) || !allDigits(number.fractionDigits)) {
        return std::nullopt;
    }
    return number;
}

std::optional<DecimalText> parse(std::string_view text, std::string& storage) {
    auto folded = foldFullWidth(text);
    if (!folded) {
        return std::nullopt;
    }
    storage = std::move(*folded);
    return parseDecimal(storage);
}

// Rounds the exact decimal value to the nearest integer, halves to even, without passing
// through a double, so that "2147483647.5" is recognised as out of range.
std::int32_t roundDecimal(const DecimalText& number) {
    std::string_view digits = number.integerDigits;
    while (!digits.empty() && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    if (digits.size() > 10) {
        throw Failure("number outside the 32-bit range");
    }
    std::int64_t magnitude = 0;
    for (const char c : digits) {
        magnitude = magnitude * 10 + (c - '0');
    }
    const std::string_view fraction = number.fractionDigits;
    if (!fraction.empty()) {
        const char first = fraction.front();
        const bool beyondHalf = fraction.find_first_not_of('0', 1) != std::string_view::npos;
        if (first > '5' || (first == '5' && (beyondHalf || magnitude % 2 != 0))) {
            ++magnitude;
        }
    }
    return checkedInt32(number.negative ? -magnitude : magnitude);
}

} // namespace

bool isNumericText(std::string_view text) {
    std::string storage;
    return parse(text, storage).has_value();
}

std::int32_t textToInt32(std::string_view text) {
    std::string storage;
    const auto number = parse(text, storage);
    if (!number) {
        throw Failure("not a number");
    }
    return roundDecimal(*number);
}

} // namespace brimline
