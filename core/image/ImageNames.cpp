#include "core/image/ImageNames.h"

#include "core/image/NameFastPaths.h"
#include "core/image/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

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
    // Characters already mapped, copied a whole name at a time. An extension of no characters
    // may start past the name's end.
    void addMapped(const MappedName& mapped, std::size_t from, std::size_t count) {
        if (count == 0) {
            return;
        }
        mapped.from(from).copyTo(m_characters, m_size);
        m_size += std::min(count, IsoName::capacity - m_size);
    }
    void writeTo(IsoName& name) {
        // Zeros after the name, over what a copy of mapped characters left there.
        std::memset(m_characters.data() + m_size, 0, IsoName::capacity + 1);
        name.assign(PaddedBytes::within(m_characters, 0), m_size);
    }

private:
    // The name, with room for a whole name's copy after it. What the name has not reached is
    // never read.
    PaddedArray<IsoName::capacity + 1> m_characters;
    std::size_t m_size = 0;
};

template <typename Char>
void addDCharacters(ShortName& out, Characters<Char> name, std::size_t from, std::size_t count) {
    out.addDCharacters(name, from, count);
}

void addDCharacters(ShortName& out, const MappedName& name, std::size_t from, std::size_t count) {
    out.addMapped(name, from, count);
}

// Where the extension's dot is: the last dot, unless it is the first character and more than
// an extension's three characters follow it (".config" is a hidden name, ".ini" an extension).
template <typename Chars> std::size_t extensionDotUnlessHidden(Chars name, std::size_t lastDot) {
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
    const std::size_t dot = extensionDotUnlessHidden(chars, lastDot);
    const std::size_t extension = dot == std::string_view::npos ? 0 : chars.size() - dot - 1;
    const std::size_t base = dot == std::string_view::npos ? chars.size() : dot;
    addDCharacters(out, chars, 0, std::min<std::size_t>(base, 8));
    out.push_back('.');
    addDCharacters(out, chars, base + 1, std::min<std::size_t>(extension, 3));
}

template <typename Chars> void isoFolderNameOf(ShortName& out, Chars chars, std::size_t lastDot) {
    const std::size_t dot = extensionDotUnlessHidden(chars, lastDot);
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

} // namespace

IsoName::IsoName(std::string_view text) {
    std::array<char, sizeof m_words> bytes{};
    const std::size_t size = std::min(text.size(), capacity);
    std::memcpy(bytes.data(), text.data(), size);
    *this = IsoName(bytes, size);
}

IsoName::IsoName(const std::array<char, 32>& padded, std::size_t size) {
    static_assert(sizeof m_words == sizeof padded);
    assign(PaddedBytes::within(padded, 0), size);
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
    m_mapped.reset();
    // One pass finds the last dot and whether every byte is ASCII, as most names are.
    const AsciiScan scan = scanAscii(name);
    m_ascii = scan.ascii;
    m_lastDot = scan.lastDot;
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
    m_lastDot = mapped.lastDot();
    m_mapped = mapped;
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
    if (m_mapped) {
        make(*m_mapped);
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
