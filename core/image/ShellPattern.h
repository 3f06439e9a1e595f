#pragma once

#include <string_view>

namespace brimline::image {

// Whether a text matches itself as a shell pattern the way the C library's fnmatch matches a
// path that libisofs was asked to leave out (flags FNM_PERIOD, a path that begins with a slash):
// `*` and `?` match themselves, a backslash takes the next character literally, a bracket
// expression matches one character of its set and an unterminated one a literal bracket. The
// text is read as characters where it is valid UTF-8, as the C library does in a UTF-8 locale,
// and as bytes otherwise; ranges are compared by code point.
[[nodiscard]] bool matchesItselfAsPattern(std::string_view text);

} // namespace brimline::image
