#include "core/image/NameFastPaths.h"

#include "core/image/ImageNames.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brimline::image {

#if defined(__SSE2__)
namespace {

// Sixteen bytes of a name at a time: their characters, and which of them are not plain and
// which are dots, a bit for each.
struct MappedBlock {
    __m128i characters;
    unsigned notPlain;
    unsigned dots;
};

MappedBlock mapBlock(__m128i bytes) {
    const auto equal = [bytes](char byte) {
        return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte));
    };
    const auto within = [bytes](char low, char high) {
        return _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(low - 1))),
                             _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(high + 1))));
    };
    const __m128i lower = within('a', 'z');
    const __m128i kept = _mm_or_si128(_mm_or_si128(within('A', 'Z'), within('0', '9')), equal('_'));
    const __m128i raised = _mm_sub_epi8(bytes, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
    const __m128i letters = _mm_or_si128(kept, lower);
    const __m128i characters =
        _mm_or_si128(_mm_and_si128(letters, raised), _mm_andnot_si128(letters, _mm_set1_epi8('_')));
    // Bytes are signed here: every byte from 0x80 on is below ' ' too.
    const __m128i notPlain = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(' ')), equal('\x7f')),
                     _mm_or_si128(equal('*'), equal('/'))),
        _mm_or_si128(_mm_or_si128(within(':', ';'), equal('?')), equal('\\')));
    return {characters, static_cast<unsigned>(_mm_movemask_epi8(notPlain)),
            static_cast<unsigned>(_mm_movemask_epi8(equal('.')))};
}

std::size_t highestBit(unsigned bits) {
    return static_cast<std::size_t>(std::bit_width(bits)) - 1;
}

// Names of eight bytes or more, in blocks of sixteen that overlap where the name is not a
// multiple of them: the last block ends where the name ends, and the shortest names are read as
// their first and last eight bytes.
bool mapPlainBlocks(std::string_view name, char* out, std::size_t& lastDot) {
    const std::size_t size = name.size();
    lastDot = std::string_view::npos;
    if (size < 16) {
        const __m128i bytes = _mm_unpacklo_epi64(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(name.data())),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(name.data() + size - 8)));
        const MappedBlock block = mapBlock(bytes);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), block.characters);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + size - 8),
                         _mm_unpackhi_epi64(block.characters, block.characters));
        if ((block.dots >> 8U) != 0) {
            lastDot = size - 8 + highestBit(block.dots >> 8U);
        } else if (block.dots != 0) {
            lastDot = highestBit(block.dots);
        }
        return block.notPlain == 0;
    }
    unsigned notPlain = 0;
    for (std::size_t at = 0;; at += 16) {
        const std::size_t from = std::min(at, size - 16);
        const MappedBlock block =
            mapBlock(_mm_loadu_si128(reinterpret_cast<const __m128i*>(name.data() + from)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + from), block.characters);
        notPlain |= block.notPlain;
        if (block.dots != 0) {
            lastDot = from + highestBit(block.dots);
        }
        if (from + 16 == size) {
            return notPlain == 0;
        }
    }
}

} // namespace
#endif

namespace fastpath {

bool mapPlainNamePortable(std::string_view name, std::span<char> out, std::size_t& lastDot) {
    // Each byte's character, with the high bit set when the byte is not plain.
    static constexpr std::array<unsigned char, 256> mapping = [] {
        std::array<unsigned char, 256> table{};
        for (std::size_t byte = 0; byte < table.size(); ++byte) {
            const bool plain = byte >= 0x20 && byte < 0x7F && byte != '*' && byte != '/' &&
                               byte != ':' && byte != ';' && byte != '?' && byte != '\\';
            const auto character =
                static_cast<unsigned char>(byte < 0x80 ? dCharacters[byte] : '_');
            table[byte] = plain ? character : character | 0x80U;
        }
        return table;
    }();
    unsigned seen = 0;
    lastDot = std::string_view::npos;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const auto byte = static_cast<unsigned char>(name[at]);
        const unsigned char character = mapping[byte];
        seen |= character;
        out[at] = static_cast<char>(character);
        lastDot = byte == '.' ? at : lastDot;
    }
    return (seen & 0x80U) == 0;
}

#if defined(__SSE2__)
// Measured against the portable loop on the bench's names (names/mapPlainName): 2.7x as fast.
bool mapPlainNameSse2(std::string_view name, std::span<char> out, std::size_t& lastDot) {
    if (name.size() < 8) {
        return mapPlainNamePortable(name, out, lastDot);
    }
    return mapPlainBlocks(name, out.data(), lastDot);
}
#endif

AsciiScan scanAsciiPortable(std::string_view name) {
    unsigned any = 0;
    AsciiScan scan;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const auto byte = static_cast<unsigned char>(name[at]);
        any |= byte;
        scan.lastDot = byte == '.' ? at : scan.lastDot;
    }
    scan.ascii = (any & 0x80U) == 0;
    return scan;
}

// Measured against the portable loop on the bench's names (names/scanAscii): 1.8x as fast.
AsciiScan scanAsciiWords(std::string_view name) {
    std::uint64_t any = 0;
    std::size_t lastDot = std::string_view::npos;
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + sizeof(std::uint64_t) <= name.size(); at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, name.data() + at, sizeof word);
            any |= word;
            if (const std::uint64_t dots = zeroBytes(word ^ (everyByte * '.')); dots != 0) {
                lastDot = at + static_cast<std::size_t>(63 - std::countl_zero(dots)) / 8;
            }
        }
    }
    const AsciiScan tail = scanAsciiPortable(name.substr(at));
    return {tail.ascii && (any & (everyByte * 0x80U)) == 0,
            tail.lastDot != std::string_view::npos ? at + tail.lastDot : lastDot};
}

std::size_t lastDotOfPortable(std::string_view name) {
    return name.rfind('.');
}

// Measured against the portable loop on the bench's names (names/lastDotOf): 2.9x as fast.
std::size_t lastDotOfWords(std::string_view name) {
    std::size_t end = name.size();
    if constexpr (std::endian::native == std::endian::little) {
        for (; end >= sizeof(std::uint64_t); end -= sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, name.data() + end - sizeof word, sizeof word);
            if (const std::uint64_t dots = zeroBytes(word ^ (everyByte * '.')); dots != 0) {
                return end - sizeof word +
                       static_cast<std::size_t>(63 - std::countl_zero(dots)) / 8;
            }
        }
    }
    return name.substr(0, end).rfind('.');
}

std::size_t firstDifferencePortable(std::string_view name, std::string_view other) {
    const std::size_t common = std::min(name.size(), other.size());
    std::size_t at = 0;
    while (at < common && name[at] == other[at]) {
        ++at;
    }
    return at;
}

// Measured against the portable loop on neighbours of the bench's sorted names: 3.6x as fast.
std::size_t firstDifferenceWords(std::string_view name, std::string_view other) {
    const std::size_t common = std::min(name.size(), other.size());
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + sizeof(std::uint64_t) <= common; at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::uint64_t otherWord = 0;
            std::memcpy(&word, name.data() + at, sizeof word);
            std::memcpy(&otherWord, other.data() + at, sizeof otherWord);
            if (const std::uint64_t differ = word ^ otherWord; differ != 0) {
                return at + static_cast<std::size_t>(std::countr_zero(differ)) / 8;
            }
        }
    }
    return at + firstDifferencePortable(name.substr(at), other.substr(at));
}

} // namespace fastpath

} // namespace brimline::image
