#pragma once

#include "core/image/Entry.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace brimline::walk {

// What genisoimage writes of a symbolic link's own status.
[[nodiscard]] image::LinkStatus linkStatusOf(const struct stat& status);
// The same for a link below an open folder, read once its target has been: reading the target may
// set the link's access time (under relatime, once a day or when older than its change), and
// genisoimage reads the status after our reading. Empty when the entry is gone.
[[nodiscard]] std::optional<image::LinkStatus> linkStatus(int folder, const char* name);

// What a symbolic link below an open folder leads to, as a program that follows it sees it.
struct LinkTarget {
    bool leadsNowhere = true;
    image::EntryKind kind = image::EntryKind::special;
    struct stat status {};
};
[[nodiscard]] LinkTarget followLink(int folder, const char* name);

// The path a symbolic link below an open folder leads to, every link on the way followed; empty
// when it leads nowhere.
[[nodiscard]] std::string realPathOfLink(int folder, const char* name);

// Whether one real path lies inside another, compared as text up to a slash: nothing lies inside
// "/" so.
[[nodiscard]] bool isInside(std::string_view path, std::string_view folder);

} // namespace brimline::walk
