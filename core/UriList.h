#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brimline {

// Reads the bytes of a dropped "text/uri-list" as file managers and other programs write it:
// one URI per line, lines broken by CR LF, LF or CR, blanks around a line and comment lines
// ("#...") ignored. Returns the local path named by the first "file:" URI that names this
// machine, percent-decoded to the path's bytes, or nothing when no line does.
//
// A "file:" URI names this machine when it has no host part ("file:/path"), an empty one
// ("file:///path"), "localhost", or hostName (the machine's own name, when given); the host is
// compared without regard to case. Any other host names another machine: such a line is
// skipped, as are lines of other schemes, relative or empty paths, and paths that decode to a
// NUL byte. A '%' that is not followed by two hex digits stands for itself; a query or
// fragment ("?...", "#...") is not part of the path.
[[nodiscard]] std::optional<std::string> firstLocalFile(std::string_view uriList,
                                                        std::string_view hostName = {});

} // namespace brimline
