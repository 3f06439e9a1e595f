#pragma once

#include "core/image/MappedNames.h"
#include "core/image/NameFastPaths.h"

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The names a folder entry gets on a disc written as ISO 9660 with Joliet and Rock Ridge: the
// upper-case name of the ISO 9660 tree, short at level 1 and up to 31 characters at levels 2 and
// 3, and the UCS-2 name of the Joliet tree, all before clashes with their siblings are resolved.
// Entry names are bytes in UTF-8; a byte that is not part of a valid UTF-8 character stands for one
// unknown character.
namespace brimline::image {

// The characters of a name: each valid UTF-8 sequence one character, each other byte one
// unknown character. Fills `out`, whose storage a caller may keep from name to name, and tells
// whether every byte was part of a valid character.
bool decodeName(std::string_view name, std::u32string& out);

// Which ISO 9660 names a writer gives: level 1 (eight characters, a dot and three) or levels 2
// and 3 (31 characters).
enum class IsoLevel : std::uint8_t { one, two };

// An ISO 9660 name of up to 31 characters. Held in words, so that names sort and compare as
// integers do: the characters are never zero, and the zeros after a short name order it before
// the longer names it begins.
class IsoName {
public:
    static constexpr std::size_t capacity = 31;

    IsoName() = default;
    // The name of those characters; a longer text is cut.
    explicit IsoName(std::string_view text);
    // The name of the first `size` characters of `padded`, whose bytes after them are zero.
    IsoName(const std::array<char, 32>& padded, std::size_t size);
    // The same from bytes that can be read a whole name at a time.
    void assign(PaddedBytes padded, std::size_t size) {
        static_assert(sizeof m_words == mappedNameRoom);
        m_size = static_cast<std::uint8_t>(std::min(size, capacity));
        std::array<char, sizeof m_words> bytes;
        padded.copyTo(bytes, 0);
        m_words = std::bit_cast<decltype(m_words)>(bytes);
        for (std::uint64_t& word : m_words) {
            // The first character highest, whatever the machine's byte order.
            word = std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
        }
    }

    [[nodiscard]] std::size_t size() const { return m_size; }
    [[nodiscard]] std::string text() const;

    // Word by word, in line: names are compared as often as they are sorted.
    friend bool operator==(const IsoName& a, const IsoName& b) {
        return a.m_words[0] == b.m_words[0] && a.m_words[1] == b.m_words[1] &&
               a.m_words[2] == b.m_words[2] && a.m_words[3] == b.m_words[3] && a.m_size == b.m_size;
    }
    friend std::strong_ordering operator<=>(const IsoName&, const IsoName&) = default;

private:
    // Eight characters to a word, the first one highest.
    std::array<std::uint64_t, (capacity + 7) / 8> m_words{};
    static_assert(sizeof m_words == 4 * sizeof(std::uint64_t), "operator== reads four words");
    std::uint8_t m_size = 0;
};

// The names of one entry at a time, from the bytes of its name. A name of plain ASCII is read as
// it is; only other names are decoded, into storage kept from name to name.
class NameReader {
public:
    void read(std::string_view name);
    // A plain name, mapped already.
    void read(std::string_view name, const MappedName& mapped);

    [[nodiscard]] IsoName isoName(bool folder, IsoLevel level = IsoLevel::one) const;
    // The same into `name`, such as a name already in its place in a list.
    void writeIsoName(bool folder, IsoLevel level, IsoName& name) const;
    // How many characters the name has, and whether it is valid UTF-8.
    [[nodiscard]] std::size_t characterCount() const {
        return m_ascii ? m_bytes.size() : m_characters.size();
    }
    [[nodiscard]] bool validUtf8() const { return m_validUtf8; }
    // Whether characters follow the name's last dot.
    [[nodiscard]] bool hasExtension() const {
        return m_lastDot != std::string_view::npos && m_lastDot + 1 < characterCount();
    }
    // Appends the Joliet name to `out` and returns its length in UCS-2 characters.
    std::size_t appendJolietName(bool folder, std::u16string& out) const;

private:
    std::string_view m_bytes;
    bool m_ascii = true;
    bool m_validUtf8 = true;
    std::size_t m_lastDot = std::string_view::npos; // among the characters
    std::optional<MappedName> m_mapped;             // a plain name's, mapped already
    std::u32string m_characters;
};

// The most UCS-2 characters a Joliet name keeps when libisofs writes it.
inline constexpr std::size_t libisofsJolietLimit = 64;

// The ISO 9660 level 1 name of a file: up to eight characters, a dot, up to three characters of
// the extension, all upper case, anything but letters, digits and '_' replaced by '_'.
[[nodiscard]] std::string isoFileName(std::string_view name);

// The ISO 9660 name of a folder: eight characters, with a dot and three more when the name has
// an extension.
[[nodiscard]] std::string isoFolderName(std::string_view name);

// The ISO 9660 level 2 name of a file: 30 characters with a dot among or after them, the name
// cut before a long extension is, which keeps at least three characters.
[[nodiscard]] std::string isoLevel2FileName(std::string_view name);

// The ISO 9660 level 2 name of a folder: its first 31 characters, a dot as any other character.
[[nodiscard]] std::string isoLevel2FolderName(std::string_view name);

// The Joliet name of a file: at most 64 UCS-2 characters, keeping at least three characters of a
// long extension.
[[nodiscard]] std::u16string jolietFileName(std::string_view name);

// The Joliet name of a folder: its first 64 UCS-2 characters.
[[nodiscard]] std::u16string jolietFolderName(std::string_view name);

} // namespace brimline::image
