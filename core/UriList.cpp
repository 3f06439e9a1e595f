/*
 * Picks the first local file path out of a dropped URI list. firstLocalFile cuts the buffer into
 * lines at CR or LF, trims each and skips blanks and '#' lines. It hands every other line to
 * localPathOf, which checks the scheme, drops any query or fragment, and checks the host with
 * namesThisMachine. percentDecoded then turns what is left into the path's bytes.
 */
#include "core/UriList.h"

#include <algorithm>

namespace brimline {

namespace {

char lowerAscii(char c) {
    // Only ASCII letters change, whatever the locale, so bytes of UTF-8 names pass through
    // untouched.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

// Only spaces, tabs, form and vertical feeds are trimmed, because CR and LF already split lines;
// an all-blank line yields an empty view.
std::string_view trimmed(std::string_view line) {
    constexpr std::string_view blanks = " \t\f\v";
    const std::size_t first = line.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = lowerAscii(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The path's bytes, or nothing when one of them would be NUL: no file has such a name.
std::optional<std::string> percentDecoded(std::string_view encoded) {
    std::string bytes;
    bytes.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        char byte = encoded[i];
        // The bound check keeps a '%' near the end as a plain byte. For example "%2f" becomes
        // 2*16+15 = 47, which is '/', and i skips past both digits.
        if (byte == '%' && i + 2 < encoded.size() && hexValue(encoded[i + 1]) >= 0 &&
            hexValue(encoded[i + 2]) >= 0) {
            byte = static_cast<char>(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2]));
            i += 2;
        }
        // This also rejects a literal NUL byte in the input, not only a decoded "%00".
        if (byte == '\0') {
            return std::nullopt;
        }
        bytes.push_back(byte);
    }
    return bytes;
}

bool namesThisMachine(std::string_view host, std::string_view hostName) {
    return host.empty() || equalsIgnoringCase(host, "localhost") ||
           (!hostName.empty() && equalsIgnoringCase(host, hostName));
}

std::optional<std::string> localPathOf(std::string_view uri, std::string_view hostName) {
    constexpr std::string_view scheme = "file:";
    // On a URI shorter than the scheme, substr returns fewer bytes and the size test fails, so no
    // out-of-range read happens.
    if (!equalsIgnoringCase(uri.substr(0, scheme.size()), scheme)) {
        return std::nullopt;
    }
    std::string_view rest = uri.substr(scheme.size());
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t pathStart = std::min(rest.find('/'), rest.size());
        if (!namesThisMachine(rest.substr(0, pathStart), hostName)) {
            return std::nullopt;
        }
        rest.remove_prefix(pathStart);
    }
    if (!rest.starts_with('/')) {
        return std::nullopt;
    }
    return percentDecoded(rest);
}

} // namespace

std::optional<std::string> firstLocalFile(std::string_view uriList, std::string_view hostName) {
    while (!uriList.empty()) {
        // For CR LF, the line ends at CR and the next pass sees an empty line before "\n", which
        // is then skipped.
        const std::size_t end = std::min(uriList.find_first_of("\r\n"), uriList.size());
        const std::string_view line = trimmed(uriList.substr(0, end));
        // The min keeps the cut within the view when the last line has no line break.
        uriList.remove_prefix(std::min(end + 1, uriList.size()));
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        if (std::optional<std::string> path = localPathOf(line, hostName)) {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace brimline
