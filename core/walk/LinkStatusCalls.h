#pragma once

#include "core/image/Entry.h"

#include <optional>
#include <sys/stat.h>

namespace brimline::walk {

// What genisoimage writes of a symbolic link's own status.
[[nodiscard]] image::LinkStatus linkStatusOf(const struct stat& status);
// The same for a link below an open folder, read once its target has been: reading the target may
// set the link's access time (under relatime, once a day or when older than its change), and
// genisoimage reads the status after our reading. Empty when the entry is gone.
[[nodiscard]] std::optional<image::LinkStatus> linkStatus(int folder, const char* name);

} // namespace brimline::walk
