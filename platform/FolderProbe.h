#pragma once

#include <string>

namespace brimline {

// Whether a folder can be opened and listed now: it exists, is a folder the process may read,
// and its first entry can be read, which a mounted volume that is not ready (a drive without
// its disc, a network volume that is gone) fails.
[[nodiscard]] bool canListFolder(const std::string& path);

} // namespace brimline
