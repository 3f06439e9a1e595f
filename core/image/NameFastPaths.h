#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The fast paths of the names, each beside its portable twin. Both are compiled on every build
// (an SSE2 one where the target has SSE2), so that the tests compare them on every run and the
// bench times one against the other; the functions of ImageNames.h pick one when the program is
// built, the portable twin alone with BRIMLINE_PORTABLE_NAMES.
namespace brimline::image {

// Letters, digits and '_' as they are, letters upper case; anything else '_'.
inline constexpr std::array<char, 128> dCharacters = [] {
    std::array<char, 128> table{};
    for (std::size_t c = 0; c < table.size(); ++c) {
        const bool upper = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        const bool lower = c >= 'a' && c <= 'z';
        table[c] = upper || digit ? static_cast<char>(c)
                   : lower        ? static_cast<char>(c - 'a' + 'A')
                                  : '_';
    }
    return table;
}();

inline constexpr std::uint64_t everyByte = 0x0101010101010101U;

// The bytes of a word that are zero, each marked by its highest bit alone.
[[nodiscard]] inline std::uint64_t zeroBytes(std::uint64_t word) {
    constexpr std::uint64_t low7 = everyByte * 0x7FU;
    return ~(((word & low7) + low7) | word | low7);
}

// Whether the functions of ImageNames.h take the portable twins alone.
#if defined(BRIMLINE_PORTABLE_NAMES)
inline constexpr bool portableNames = true;
#else
inline constexpr bool portableNames = false;
#endif

// Whether every byte of a name is ASCII, and where its last dot is, found in one pass.
struct AsciiScan {
    bool ascii = true;
    std::size_t lastDot = std::string_view::npos;
};

namespace fastpath {

// scanAscii a byte at a time, and eight bytes at a time.
[[nodiscard]] AsciiScan scanAsciiPortable(std::string_view name);
[[nodiscard]] AsciiScan scanAsciiWords(std::string_view name);

// mapPlainName a byte at a time.
bool mapPlainNamePortable(std::string_view name, std::span<char> out, std::size_t& lastDot);
#if defined(__SSE2__)
// mapPlainName sixteen bytes at a time.
bool mapPlainNameSse2(std::string_view name, std::span<char> out, std::size_t& lastDot);
#endif

// lastDotOf a byte at a time, and eight bytes at a time.
[[nodiscard]] std::size_t lastDotOfPortable(std::string_view name);
[[nodiscard]] std::size_t lastDotOfWords(std::string_view name);

// firstDifference a byte at a time, and eight bytes at a time.
[[nodiscard]] std::size_t firstDifferencePortable(std::string_view name, std::string_view other);
[[nodiscard]] std::size_t firstDifferenceWords(std::string_view name, std::string_view other);

} // namespace fastpath

// Whether every byte of a name is ASCII, and where its last dot is, found in one pass.
[[nodiscard]] inline AsciiScan scanAscii(std::string_view name) {
    return portableNames ? fastpath::scanAsciiPortable(name) : fastpath::scanAsciiWords(name);
}

// Writes each byte of `name` to `out` as the ISO 9660 trees write it: letters upper case, digits
// and '_' as they are, any other byte '_'; finds its last dot. Returns whether the name is plain:
// ASCII that every writer's Joliet tree keeps and orders as its bytes, so that its key of
// genisoimage's Joliet order (appendJolietKey) is its bytes. What it writes and finds stands for
// the name only then; it writes nothing past the name's size in `out`. MappedNames keeps what it
// writes with room to read.
inline bool mapPlainName(std::string_view name, std::span<char> out, std::size_t& lastDot) {
#if defined(__SSE2__)
    if constexpr (!portableNames) {
        return fastpath::mapPlainNameSse2(name, out, lastDot);
    }
#endif
    return fastpath::mapPlainNamePortable(name, out, lastDot);
}

// Where the last dot of a name is, or npos.
[[nodiscard]] inline std::size_t lastDotOf(std::string_view name) {
    return portableNames ? fastpath::lastDotOfPortable(name) : fastpath::lastDotOfWords(name);
}

// Where two names first differ: the length of the shorter when one begins the other.
[[nodiscard]] inline std::size_t firstDifference(std::string_view name, std::string_view other) {
    return portableNames ? fastpath::firstDifferencePortable(name, other)
                         : fastpath::firstDifferenceWords(name, other);
}

} // namespace brimline::image
