#include "core/image/ImageNames.h"

#include "core/image/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brimline::image {

namespace {

constexpr char32_t unknown = U'_';

} // namespace

bool decodeName(std::string_view name, std::u32string& out) {
    out.clear();
    bool allValid = true;
    for (std::size_t at = 0; at < name.size();) {
        const Utf8Character character = readUtf8(name, at);
        out.push_back(character.valid() ? character.value : unknown);
        at += character.valid() ? character.length : 1;
        allValid = allValid && character.valid();
    }
    return allValid;
}

namespace {

template <typename Char> using Characters = std::basic_string_view<Char>;

template <typename Char> char32_t codeOf(Char character) {
    if constexpr (std::is_same_v<Char, char>) {
        return static_cast<unsigned char>(character);
    } else {
        return character;
    }
}

// Letters, digits and '_' as they are, letters upper case; anything else '_'.
constexpr std::array<char, 128> dCharacters = [] {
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

char dCharacter(char32_t c) {
    return c < dCharacters.size() ? dCharacters[c] : '_';
}

// An ISO name while it is made, on the stack.
class ShortName {
public:
    void push_back(char character) {
        if (m_size < IsoName::capacity) {
            m_characters[m_size++] = character;
        }
    }
    // The d-characters of name[from, from + count), as many as there is room for.
    template <typename Char>
    void addDCharacters(Characters<Char> name, std::size_t from, std::size_t count) {
        count = std::min(count, IsoName::capacity - m_size);
        char* const to = m_characters.data() + m_size;
        for (std::size_t i = 0; i < count; ++i) {
            if constexpr (std::is_same_v<Char, char>) {
                // Names of bytes come here only when every byte is ASCII.
                to[i] = dCharacters[static_cast<unsigned char>(name[from + i]) & 0x7FU];
            } else {
                to[i] = dCharacter(name[from + i]);
            }
        }
        m_size += count;
    }
    // Characters already mapped: `mapped` has room to read a whole name's worth past `from`,
    // where `from` is within the name. An extension of no characters may start past its end.
    void addMapped(const char* mapped, std::size_t from, std::size_t count) {
        if (count == 0) {
            return;
        }
        std::memcpy(m_characters.data() + m_size, mapped + from, IsoName::capacity + 1);
        m_size += std::min(count, IsoName::capacity - m_size);
    }
    void writeTo(IsoName& name) {
        // Zeros after the name, over what a copy of mapped characters left there.
        std::memset(m_characters.data() + m_size, 0, IsoName::capacity + 1);
        name.assign(m_characters.data(), m_size);
    }

private:
    // The name, with room for a whole name's copy after it. What the name has not reached is
    // never read.
    std::array<char, 2 * (IsoName::capacity + 1)> m_characters;
    std::size_t m_size = 0;
};

// A name of ASCII with its characters mapped already (mapPlainName).
struct MappedCharacters {
    std::size_t count;
    const char* mapped;
    [[nodiscard]] std::size_t size() const { return count; }
};

template <typename Char>
void addDCharacters(ShortName& out, Characters<Char> name, std::size_t from, std::size_t count) {
    out.addDCharacters(name, from, count);
}

void addDCharacters(ShortName& out, MappedCharacters name, std::size_t from, std::size_t count) {
    out.addMapped(name.mapped, from, count);
}

// Where the extension's dot is: the last dot, unless it is the first character and more than
// an extension's three characters follow it (".config" is a hidden name, ".ini" an extension).
template <typename Chars> std::size_t extensionDot(Chars name, std::size_t lastDot) {
    return lastDot == 0 && name.size() - 1 > 3 ? std::string_view::npos : lastDot;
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

// jolietCharacter of every ASCII character.
const std::array<char16_t, 128> jolietAscii = [] {
    std::array<char16_t, 128> table{};
    for (std::size_t c = 0; c < table.size(); ++c) {
        table[c] = jolietCharacter(static_cast<char32_t>(c));
    }
    return table;
}();

// Names of bytes come here only when every byte is ASCII.
template <typename Char>
void addJolietCharacters(std::u16string& out, Characters<Char> name, std::size_t from,
                         std::size_t count) {
    const std::size_t at = out.size();
    out.resize(at + count);
    char16_t* const to = out.data() + at;
    for (std::size_t i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<Char, char>) {
            to[i] = jolietAscii[static_cast<unsigned char>(name[from + i]) & 0x7FU];
        } else {
            to[i] = jolietCharacter(name[from + i]);
        }
    }
}

// Each name below comes with where its last dot is, found as the name was read.
template <typename Chars> void isoFileNameOf(ShortName& out, Chars chars, std::size_t lastDot) {
    const std::size_t dot = extensionDot(chars, lastDot);
    const std::size_t extension = dot == std::string_view::npos ? 0 : chars.size() - dot - 1;
    const std::size_t base = dot == std::string_view::npos ? chars.size() : dot;
    addDCharacters(out, chars, 0, std::min<std::size_t>(base, 8));
    out.push_back('.');
    addDCharacters(out, chars, base + 1, std::min<std::size_t>(extension, 3));
}

template <typename Chars> void isoFolderNameOf(ShortName& out, Chars chars, std::size_t lastDot) {
    const std::size_t dot = extensionDot(chars, lastDot);
    if (dot == std::string_view::npos || dot + 1 == chars.size()) {
        const std::size_t end = dot == std::string_view::npos ? chars.size() : dot;
        addDCharacters(out, chars, 0, std::min<std::size_t>(end, 8));
        return;
    }
    addDCharacters(out, chars, 0, std::min<std::size_t>(dot, 8));
    out.push_back('.');
    addDCharacters(out, chars, dot + 1, std::min<std::size_t>(chars.size() - dot - 1, 3));
}

// How many characters of a name and of its extension (after the dot at `dot`) a writer keeps
// when the two share `room` characters: a name too long gives up what it must, and a long
// extension is cut to leave the name all the room it needs, but never below three.
struct Kept {
    std::size_t base;
    std::size_t extension;
};

Kept keptAround(std::size_t size, std::size_t dot, std::size_t room) {
    const std::size_t extension = size - dot - 1;
    if (size <= room + 1) {
        return {dot, extension};
    }
    const std::size_t kept = extension > 3 ? (dot < room - 3 ? room - dot : 3) : extension;
    return {room - kept, kept};
}

// Level 2: the name and extension share 30 characters; a name too long gives up what it must,
// and a long extension is cut to leave the name all the room it needs, but never below three.
template <typename Chars>
void isoLevel2FileNameOf(ShortName& out, Chars chars, std::size_t lastDot) {
    constexpr std::size_t room = 30;
    if (lastDot == std::string_view::npos || lastDot + 1 == chars.size()) {
        addDCharacters(out, chars, 0, std::min(chars.size(), room));
        out.push_back('.');
        return;
    }
    const Kept kept = keptAround(chars.size(), lastDot, room);
    addDCharacters(out, chars, 0, kept.base);
    out.push_back('.');
    addDCharacters(out, chars, lastDot + 1, kept.extension);
}

template <typename Chars> void isoLevel2FolderNameOf(ShortName& out, Chars chars) {
    addDCharacters(out, chars, 0, std::min(chars.size(), IsoName::capacity));
}

template <typename Char>
void addJolietFileName(std::u16string& out, Characters<Char> chars, std::size_t dot) {
    if (dot == Characters<Char>::npos || dot + 1 == chars.size()) {
        addJolietCharacters(out, chars, 0, std::min(chars.size(), libisofsJolietLimit));
        return;
    }
    const Kept kept = keptAround(chars.size(), dot, libisofsJolietLimit);
    addJolietCharacters(out, chars, 0, kept.base);
    out.push_back(u'.');
    addJolietCharacters(out, chars, dot + 1, kept.extension);
}

template <typename Char> void addJolietFolderName(std::u16string& out, Characters<Char> chars) {
    addJolietCharacters(out, chars, 0, std::min(chars.size(), libisofsJolietLimit));
}

constexpr std::uint64_t everyByte = 0x0101010101010101U;

// The bytes of a word that are zero, each marked by its highest bit alone.
std::uint64_t zeroBytes(std::uint64_t word) {
    constexpr std::uint64_t low7 = everyByte * 0x7FU;
    return ~(((word & low7) + low7) | word | low7);
}

} // namespace

IsoName::IsoName(std::string_view text) {
    std::array<char, sizeof m_words> bytes{};
    const std::size_t size = std::min(text.size(), capacity);
    std::memcpy(bytes.data(), text.data(), size);
    *this = IsoName(bytes, size);
}

IsoName::IsoName(const std::array<char, 32>& padded, std::size_t size) {
    static_assert(sizeof m_words == sizeof padded);
    assign(padded.data(), size);
}

void IsoName::assign(const char* padded, std::size_t size) {
    m_size = static_cast<std::uint8_t>(std::min(size, capacity));
    for (std::size_t word = 0; word < m_words.size(); ++word) {
        std::uint64_t value = 0;
        std::memcpy(&value, padded + word * sizeof value, sizeof value);
        // The first character highest, whatever the machine's byte order.
        m_words[word] =
            std::endian::native == std::endian::little ? __builtin_bswap64(value) : value;
    }
}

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

bool mapPlainName(std::string_view name, char* out, std::size_t& lastDot) {
#if defined(__SSE2__)
    if (name.size() >= 8) {
        return mapPlainBlocks(name, out, lastDot);
    }
#endif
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

std::size_t lastDotOf(std::string_view name) {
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

std::size_t firstDifference(std::string_view name, std::string_view other) {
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
    while (at < common && name[at] == other[at]) {
        ++at;
    }
    return at;
}

std::string IsoName::text() const {
    std::string out;
    for (unsigned at = 0; at < m_size; ++at) {
        const std::uint64_t word = m_words[at / 8];
        out.push_back(static_cast<char>((word >> (8U * (7U - at % 8U))) & 0xFFU));
    }
    return out;
}

void NameReader::read(std::string_view name) {
    m_bytes = name;
    m_mapped = nullptr;
    // One pass finds the last dot and whether every byte is ASCII, as most names are.
    std::uint64_t any = 0;
    m_lastDot = std::string_view::npos;
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; at + sizeof(std::uint64_t) <= name.size(); at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, name.data() + at, sizeof word);
            any |= word;
            if (const std::uint64_t dots = zeroBytes(word ^ (everyByte * '.')); dots != 0) {
                m_lastDot = at + static_cast<std::size_t>(63 - std::countl_zero(dots)) / 8;
            }
        }
    }
    for (; at < name.size(); ++at) {
        const auto byte = static_cast<unsigned char>(name[at]);
        any |= byte;
        m_lastDot = byte == '.' ? at : m_lastDot;
    }
    m_ascii = (any & (everyByte * 0x80U)) == 0;
    m_validUtf8 = true;
    if (!m_ascii) {
        m_validUtf8 = decodeName(name, m_characters);
        m_lastDot = m_characters.rfind(U'.');
    }
}

void NameReader::read(std::string_view name, const MappedName& mapped) {
    m_bytes = name;
    m_ascii = true;
    m_validUtf8 = true;
    m_lastDot = mapped.lastDot;
    m_mapped = mapped.characters;
}

IsoName NameReader::isoName(bool folder, IsoLevel level) const {
    IsoName name;
    writeIsoName(folder, level, name);
    return name;
}

void NameReader::writeIsoName(bool folder, IsoLevel level, IsoName& name) const {
    ShortName out;
    const auto make = [&](auto chars) {
        if (level == IsoLevel::two) {
            if (folder) {
                isoLevel2FolderNameOf(out, chars);
            } else {
                isoLevel2FileNameOf(out, chars, m_lastDot);
            }
        } else if (folder) {
            isoFolderNameOf(out, chars, m_lastDot);
        } else {
            isoFileNameOf(out, chars, m_lastDot);
        }
    };
    if (m_mapped != nullptr) {
        make(MappedCharacters{m_bytes.size(), m_mapped});
    } else if (m_ascii) {
        make(m_bytes);
    } else {
        make(std::u32string_view(m_characters));
    }
    out.writeTo(name);
}

std::size_t NameReader::appendJolietName(bool folder, std::u16string& out) const {
    const std::size_t before = out.size();
    const auto add = [&](auto chars) {
        if (folder) {
            addJolietFolderName(out, chars);
        } else {
            addJolietFileName(out, chars, m_lastDot);
        }
    };
    if (m_ascii) {
        add(m_bytes);
    } else {
        add(std::u32string_view(m_characters));
    }
    return out.size() - before;
}

// The same names one at a time, straight from the bytes of a name.
namespace {

std::u16string jolietName(std::string_view name, bool folder) {
    NameReader reader;
    reader.read(name);
    std::u16string out;
    reader.appendJolietName(folder, out);
    return out;
}

std::string isoName(std::string_view name, bool folder, IsoLevel level = IsoLevel::one) {
    NameReader reader;
    reader.read(name);
    return reader.isoName(folder, level).text();
}

} // namespace

std::string isoFileName(std::string_view name) {
    return isoName(name, false);
}

std::string isoFolderName(std::string_view name) {
    return isoName(name, true);
}

std::string isoLevel2FileName(std::string_view name) {
    return isoName(name, false, IsoLevel::two);
}

std::string isoLevel2FolderName(std::string_view name) {
    return isoName(name, true, IsoLevel::two);
}

std::u16string jolietFileName(std::string_view name) {
    return jolietName(name, false);
}

std::u16string jolietFolderName(std::string_view name) {
    return jolietName(name, true);
}

} // namespace brimline::image
