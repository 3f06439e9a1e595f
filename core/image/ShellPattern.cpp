#include "core/image/ShellPattern.h"

#include "core/image/Utf8.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace brimline::image {

namespace {

// The text as characters, or as bytes where it is not valid UTF-8; a zero ends it.
std::u32string charactersOf(std::string_view text) {
    std::u32string characters;
    characters.reserve(text.size() + 1);
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = readUtf8(text, at);
        if (!character.valid()) {
            characters.assign(text.begin(), text.end());
            for (char32_t& byte : characters) {
                byte &= 0xffU;
            }
            break;
        }
        characters.push_back(character.value);
        at += character.length;
    }
    characters.push_back(U'\0');
    return characters;
}

bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool isAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// The classes a bracket expression may name, as the C library knows them for ASCII; other
// characters belong to none here but alpha, alnum, graph and print, which hold every character
// beyond ASCII that a name may have.
bool inClass(std::u32string_view name, char32_t c) {
    const bool beyondAscii = c > 0x7fU;
    if (name == U"alpha") {
        return isAsciiLetter(c) || beyondAscii;
    }
    if (name == U"alnum") {
        return isAsciiLetter(c) || isAsciiDigit(c) || beyondAscii;
    }
    if (name == U"digit") {
        return isAsciiDigit(c);
    }
    if (name == U"upper") {
        return c >= U'A' && c <= U'Z';
    }
    if (name == U"lower") {
        return c >= U'a' && c <= U'z';
    }
    if (name == U"space") {
        return c == U' ' || (c >= U'\t' && c <= U'\r');
    }
    if (name == U"blank") {
        return c == U' ' || c == U'\t';
    }
    if (name == U"punct") {
        return c > U' ' && c < 0x7fU && !isAsciiLetter(c) && !isAsciiDigit(c);
    }
    if (name == U"xdigit") {
        return isAsciiDigit(c) || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
    }
    if (name == U"cntrl") {
        return c < U' ' || c == 0x7fU;
    }
    if (name == U"graph") {
        return (c > U' ' && c < 0x7fU) || beyondAscii;
    }
    return name == U"print" && ((c >= U' ' && c < 0x7fU) || beyondAscii);
}

constexpr std::array<std::u32string_view, 12> classNames{U"alnum", U"alpha", U"blank", U"cntrl",
                                                         U"digit", U"graph", U"lower", U"print",
                                                         U"punct", U"space", U"upper", U"xdigit"};

enum class Bracket : std::uint8_t { matched, notMatched, literal, fails };

bool knownClass(std::u32string_view name) {
    for (const std::u32string_view each : classNames) {
        if (each == name) {
            return true;
        }
    }
    return false;
}

// Where a class name of lowercase letters (a to y, as the C library reads them) ends at a `:]`
// after `[:` at `p`: past it, or null where none does.
const char32_t* classEnd(const char32_t* p, std::u32string& name) {
    name.clear();
    for (const char32_t* at = p + 1;; ++at) {
        if (*at == U':' && at[1] == U']') {
            return at + 2;
        }
        if (*at < U'a' || *at >= U'z') {
            return nullptr;
        }
        name.push_back(*at);
    }
}

// The rest of a bracket expression that began at `start` once a character matched: past its
// `]`; one that never ends is a bracket like any other character after all.
Bracket skipRest(const char32_t*& p, const char32_t* start, bool negated) {
    std::u32string name;
    for (;;) {
        const char32_t c = *p++;
        if (c == U'\0') {
            p = start;
            return Bracket::literal;
        }
        if (c == U'\\') {
            if (*p == U'\0') {
                return Bracket::fails;
            }
            ++p;
        } else if (c == U'[' && *p == U':') {
            if (const char32_t* const end = classEnd(p, name)) {
                p = end;
            }
        } else if (c == U'[' && *p == U'=') {
            if (p[1] == U'\0' || p[2] != U'=' || p[3] != U']') {
                return Bracket::fails;
            }
            p += 4;
        } else if (c == U'[' && *p == U'.') {
            do {
                ++p;
                if (*p == U'\0') {
                    return Bracket::fails;
                }
            } while (!(*p == U'.' && p[1] == U']'));
            p += 2;
        } else if (c == U']') {
            return negated ? Bracket::notMatched : Bracket::matched;
        }
    }
}

// Reads a collating symbol after `[` at `p`, the `.` there: one character up to `.]`, which `p`
// moves past. Anything else the C library takes for no match at all.
bool readCollatingSymbol(const char32_t*& p, char32_t& symbol) {
    const char32_t* close = p + 1;
    while (!(*close == U'.' && close[1] == U']')) {
        if (*close == U'\0') {
            return false;
        }
        ++close;
    }
    if (close - p != 2) {
        return false;
    }
    symbol = p[1];
    p = close + 2;
    return true;
}

// Reads the bracket expression that begins after `[` at `p` against the character `n`, as the C
// library's fnmatch does: `p` moves past its `]`.
Bracket matchBracket(const char32_t*& p, char32_t n) {
    const char32_t* const start = p;
    const bool negated = *p == U'!' || *p == U'^';
    if (negated) {
        ++p;
    }
    std::u32string name;
    char32_t c = *p++;
    for (;;) {
        // A character of the set, or where a dash and an end follow, the start of a range.
        char32_t single = c;
        if (c == U'\0') {
            p = start;
            return Bracket::literal; // unterminated: a bracket like any other character
        }
        if (c == U'\\') {
            if (*p == U'\0') {
                return Bracket::fails;
            }
            single = *p++;
        } else if (c == U'[' && *p == U':') {
            if (const char32_t* const end = classEnd(p, name)) {
                if (!knownClass(name)) {
                    return Bracket::fails;
                }
                p = end;
                if (inClass(name, n)) {
                    return skipRest(p, start, negated);
                }
                c = *p++;
                if (c == U']') {
                    break;
                }
                continue;
            }
        } else if (c == U'[' && *p == U'.') {
            if (!readCollatingSymbol(p, single)) {
                return Bracket::fails;
            }
        } else if (c == U'[' && *p == U'=' && p[1] != U'\0' && p[2] == U'=' && p[3] == U']') {
            // An equivalence class of one character: that character alone.
            const char32_t equivalent = p[1];
            p += 4;
            if (equivalent == n) {
                return skipRest(p, start, negated);
            }
            c = *p++;
            if (c == U']') {
                break;
            }
            continue;
        }
        const bool isRange = *p == U'-' && p[1] != U'\0' && p[1] != U']';
        if (!isRange && single == n) {
            return skipRest(p, start, negated);
        }
        c = *p++;
        if (c == U'-' && *p != U']') {
            char32_t end = *p++;
            if (end == U'\\') {
                end = *p++;
            }
            if (end == U'\0') {
                return Bracket::fails;
            }
            if (end == U'[' && *p == U'.' && !readCollatingSymbol(p, end)) {
                return Bracket::fails;
            }
            if (single <= n && n <= end) {
                return skipRest(p, start, negated);
            }
            c = *p++;
        }
        if (c == U']') {
            break;
        }
    }
    return negated ? Bracket::matched : Bracket::notMatched;
}

// Whether the pattern from `p` matches the text from `n`.
bool matches(const char32_t* p, const char32_t* n) {
    for (;;) {
        const char32_t c = *p++;
        switch (c) {
        case U'\0':
            return *n == U'\0';
        case U'?':
            if (*n == U'\0') {
                return false;
            }
            break;
        case U'\\':
            if (*p == U'\0' || *p != *n) {
                return false;
            }
            ++p;
            break;
        case U'*':
            while (*p == U'*') {
                ++p;
            }
            for (const char32_t* from = n;; ++from) {
                if (matches(p, from)) {
                    return true;
                }
                if (*from == U'\0') {
                    return false;
                }
            }
        case U'[': {
            if (*n == U'\0') {
                return false;
            }
            switch (matchBracket(p, *n)) {
            case Bracket::matched:
                break;
            case Bracket::literal:
                if (*n != U'[') {
                    return false;
                }
                break;
            case Bracket::notMatched:
            case Bracket::fails:
                return false;
            }
            break;
        }
        default:
            if (c != *n) {
                return false;
            }
        }
        ++n;
    }
}

} // namespace

bool matchesItselfAsPattern(std::string_view text) {
    const std::u32string characters = charactersOf(text);
    return matches(characters.data(), characters.data());
}

} // namespace brimline::image
