#include "core/image/GenisoimageNames.h"

#include "core/image/ImageNames.h"
#include "core/image/Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace brimline::image {

namespace {

constexpr std::size_t isoNameLimit = 31;
constexpr std::size_t jolietNameLimit = genisoimageJolietLimit;
constexpr std::array<std::string_view, 2> shortenedTails{".tar.gz", ".ps.gz"};
constexpr std::array<std::string_view, 2> shortTails{".tgz", ".psz"};

bool isAscii(std::string_view name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One character of the key of the Joliet order: ';' lowest, the characters Joliet forbids as
// '_'.
char16_t jolietKeyOf(char32_t c) {
    if (c == ';') {
        return u'\0';
    }
    const bool forbidden =
        c < 0x20 || c == 0x7f || c == '*' || c == '/' || c == ':' || c == '?' || c == '\\';
    return forbidden ? u'_' : static_cast<char16_t>(c);
}

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}

// What one byte becomes in an ISO 9660 name: letters, digits, '_' and DEL stay, lower case is
// raised, every other byte is '_'.
char isoCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (isLower(c)) {
        return static_cast<char>(c - 'a' + 'A');
    }
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || byte == 0x7f;
    return kept ? c : '_';
}

// isoCharacter of every byte.
const std::array<char, 256> isoCharacters = [] {
    std::array<char, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = isoCharacter(static_cast<char>(byte));
    }
    return table;
}();

// The dot that starts the extension: the last one, unless it ends the name or precedes '~'.
std::size_t extensionDotBeforeTilde(std::string_view name) {
    const std::size_t last = name.rfind('.');
    if (last == std::string_view::npos || (last + 1 < name.size() && name[last + 1] != '~')) {
        return last;
    }
    const std::size_t earlier = name.substr(0, last).rfind('.');
    return earlier == std::string_view::npos ? last : earlier;
}

// Whether the name ends in a tail that genisoimage writes as a short extension.
bool hasShortenedTail(std::string_view name) {
    return std::any_of(shortenedTails.begin(), shortenedTails.end(),
                       [name](std::string_view tail) { return name.ends_with(tail); });
}

// The name genisoimage's scan makes of `name`, character by character, as name.c does it.
class IsoNameScan {
public:
    IsoNameScan(std::string_view name, bool folder, std::string& out)
        : m_name(name), m_folder(folder), m_out(out) {
        m_out.clear();
        m_dot = extensionDotBeforeTilde(name);
        const std::size_t afterDot = m_dot == std::string_view::npos ? 0 : name.size() - m_dot;
        m_beforeLimit = isoNameLimit;
        m_afterLimit = isoNameLimit - 1;
        if (!folder) {
            m_beforeLimit =
                afterDot > isoNameLimit / 2 + 1 ? isoNameLimit / 2 : isoNameLimit - afterDot;
            m_afterLimit = afterDot;
        }
    }

    void run() {
        std::string_view rest = m_name;
        bool fromTail = false;
        while (!rest.empty() && !m_ignore) {
            if (m_length >= isoNameLimit) {
                rest.remove_prefix(1);
                continue;
            }
            if (rest.front() == '.') {
                rest = dot(rest, fromTail);
            } else {
                character(rest.front());
                rest.remove_prefix(1);
            }
        }
        if (!m_folder) {
            if (!m_seenDot) {
                if (m_before >= isoNameLimit - 1) {
                    --m_before;
                    m_out.pop_back();
                }
                m_out += '.';
            }
            m_out += ";1";
        }
    }

private:
    // A dot: '_' when it starts the name, the extension's dot, or '_' for any other. The tails
    // ".tar.gz" and ".ps.gz" are written as the extensions ".tgz" and ".psz".
    std::string_view dot(std::string_view rest, bool& fromTail) {
        for (std::size_t i = 0; i < shortenedTails.size() && !fromTail; ++i) {
            if (rest == shortenedTails[i]) {
                rest = shortTails[i];
                fromTail = true;
                m_atTail = true;
            }
        }
        const bool extension =
            m_atTail ||
            (!fromTail && static_cast<std::size_t>(rest.data() - m_name.data()) == m_dot);
        if (m_before == 0) {
            ++m_before;
            m_out += '_';
        } else if (extension) {
            if (m_seenDot) {
                m_ignore = true;
                return rest;
            }
            m_out += '.';
            m_seenDot = true;
        } else if (m_before < m_beforeLimit) {
            ++m_before;
            m_out += '_';
        }
        m_atTail = false;
        ++m_length;
        return rest.substr(1);
    }

    void character(char c) {
        if (m_seenDot ? m_after >= m_afterLimit : m_before >= m_beforeLimit) {
            return;
        }
        ++(m_seenDot ? m_after : m_before);
        m_out += isoCharacter(c);
        ++m_length;
    }

    std::string_view m_name;
    bool m_folder;
    std::size_t m_dot = std::string_view::npos;
    std::size_t m_beforeLimit = 0;
    std::size_t m_afterLimit = 0;
    std::size_t m_before = 0;
    std::size_t m_after = 0;
    std::size_t m_length = 0;
    bool m_seenDot = false;
    bool m_ignore = false;
    bool m_atTail = false;
    std::string& m_out;
};

} // namespace

bool appendJolietKey(std::string_view name, std::u16string& key) {
    if (isAscii(name)) {
        for (const char byte : name) {
            key += jolietKeyOf(static_cast<unsigned char>(byte));
        }
        return false;
    }
    std::size_t at = 0;
    while (at < name.size()) {
        if (name[at] == ';') {
            key += u'\0';
            ++at;
            continue;
        }
        // The key ends where iconv refuses a byte.
        const Utf8Character c = readUtf8(name, at);
        if (!c.valid()) {
            break;
        }
        if (c.value > 0xffff) {
            return true;
        }
        key += jolietKeyOf(c.value);
        at += c.length;
    }
    return false;
}

namespace {

std::u16string jolietKey(std::string_view name) {
    std::u16string key;
    appendJolietKey(name, key);
    return key;
}

unsigned isoRank(char c) {
    return c == ';' ? 0U : c == '.' ? 1U : static_cast<unsigned char>(c) + 2U;
}

} // namespace

void writeGenisoimageIsoName(std::string_view name, bool folder, std::string& out,
                             const MappedName* mapped) {
    // Most names need none of the scan's turns: no leading dot, the last dot the extension's, no
    // tail that is shortened, and no dot where the name is cut before the extension. What the
    // scan keeps of the name and of the extension then follows from its limits alone, every dot
    // before the extension's becomes '_' as other characters do, and each byte kept is mapped as
    // it stands.
    const std::size_t dot = mapped != nullptr ? mapped->lastDot() : lastDotOf(name);
    const bool dotStartsExtension =
        dot == std::string_view::npos || (dot + 1 < name.size() && name[dot + 1] != '~');
    if (name.empty() || name.front() == '.' || !dotStartsExtension ||
        (dot != std::string_view::npos && hasShortenedTail(name))) {
        writeGenisoimageIsoNameByScan(name, folder, out);
        return;
    }
    // Built in place: at most 31 characters, a dot and the version, with room after them for a
    // whole copy of mapped characters.
    PaddedArray<isoNameLimit + 4> built{};
    std::size_t size = 0;
    const auto map = [&](std::size_t from, std::size_t count) {
        if (mapped != nullptr) {
            mapped->from(from).copyTo(built, size);
            size += count;
            return;
        }
        for (std::size_t at = from; at < from + count; ++at) {
            built[size++] = isoCharacters[static_cast<unsigned char>(name[at])];
        }
    };
    const auto append = [&](std::string_view text) {
        for (const char c : text) {
            built[size++] = c;
        }
    };
    if (dot == std::string_view::npos) {
        // A file's name of 30 characters or more gives up its last to the dot it gets.
        std::size_t kept = std::min(name.size(), isoNameLimit);
        kept -= !folder && kept >= isoNameLimit - 1 ? 1 : 0;
        map(0, kept);
        if (!folder) {
            append(".;1");
        }
        out.assign(built.data(), size);
        return;
    }
    const std::size_t afterDot = name.size() - dot;
    const std::size_t beforeLimit = folder                            ? isoNameLimit
                                    : afterDot > isoNameLimit / 2 + 1 ? isoNameLimit / 2
                                                                      : isoNameLimit - afterDot;
    const std::size_t before = std::min(dot, beforeLimit);
    // A dot the scan meets beyond its limit still counts towards the name's length.
    if (name.substr(before, dot - before).find('.') != std::string_view::npos) {
        writeGenisoimageIsoNameByScan(name, folder, out);
        return;
    }
    map(0, before);
    if (before < isoNameLimit) { // a folder's name of 31 characters leaves no room for the dot
        append(".");
        map(dot + 1, std::min(afterDot - 1, isoNameLimit - 1 - before));
    }
    if (!folder) {
        append(";1");
    }
    out.assign(built.data(), size);
}

void writeGenisoimageIsoNameByScan(std::string_view name, bool folder, std::string& out) {
    IsoNameScan(name, folder, out).run();
}

std::string genisoimageIsoName(std::string_view name, bool folder) {
    std::string out;
    writeGenisoimageIsoName(name, folder, out);
    return out;
}

JolietLength genisoimageJolietLength(std::string_view name) {
    JolietLength length;
    if (isAscii(name)) {
        length.bytes = 2 * std::min(name.size(), jolietNameLimit);
        return length;
    }
    std::size_t at = 0;
    std::size_t characters = 0;
    while (at < name.size() && characters < jolietNameLimit) {
        const Utf8Character c = readUtf8(name, at);
        if (!c.valid()) {
            // iconv refuses the byte, but a character cut short by the end of the name only ends
            // its conversion there.
            length.convertible = c.cutShortByTheEnd;
            break;
        }
        at += c.length;
        if (c.value > 0xffff) {
            // joliet.c's joliet_strlen counts what iconv converts into UCS-2 before it refuses the
            // character, and convert_to_unicode, given room for just that, fills it and meets the
            // character with no room left: iconv tells it so (E2BIG), not that the character is
            // refused (EILSEQ, on which it exits), and the Joliet name ends there.
            break;
        }
        ++characters;
    }
    // Writing a name, convert_to_unicode gives iconv room for the characters it keeps: iconv
    // still reads the character after them before it finds no room, and refuses it (EILSEQ,
    // on which genisoimage exits) when its bytes are not UTF-8. Its size (-print-size) is still
    // told, but no image is written.
    if (characters == jolietNameLimit && at < name.size()) {
        const Utf8Character next = readUtf8(name, at);
        length.convertible = next.valid() || next.cutShortByTheEnd;
    }
    length.bytes = 2 * characters;
    return length;
}

bool comesFirstInIsoFolder(std::string_view name, std::string_view other) {
    // The ranks order the bytes anew but tell the same bytes apart: the names share what they
    // share as bytes, and the first byte that differs decides.
    const std::size_t common = std::min(name.size(), other.size());
    const auto [at, otherAt] = std::mismatch(name.begin(), name.begin() + common, other.begin());
    if (at == name.begin() + common) {
        return name.size() < other.size();
    }
    return isoRank(*at) < isoRank(*otherAt);
}

bool comesFirstInJolietFolder(std::string_view name, std::string_view other) {
    return jolietKey(name) < jolietKey(other);
}

} // namespace brimline::image
