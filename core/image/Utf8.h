#pragma once

#include <cstddef>
#include <string_view>

// The one reader of UTF-8 for names and paths. Each reader decides what a byte that begins no
// valid character stands for: the estimate's names read it as one unknown character, the tip
// shows it as U+FFFD, and genisoimage's conversion stops there.
namespace brimline::image {

// The character that begins at a byte of UTF-8 text.
struct Utf8Character {
    char32_t value = 0;
    // Its bytes; zero when they are not a valid character: a byte that begins none, an overlong
    // form, a surrogate, a value beyond U+10FFFF, or a sequence cut short.
    std::size_t length = 0;
    // When not valid: whether a byte that begins a character of more bytes than the text has
    // left is followed by nothing but continuation bytes, as a character the end of a name cut
    // short is, what a conversion takes for a character not yet complete.
    bool cutShortByTheEnd = false;

    [[nodiscard]] bool valid() const { return length != 0; }
};

// The character at `at`, which is within `text`.
[[nodiscard]] Utf8Character readUtf8(std::string_view text, std::size_t at);

} // namespace brimline::image
