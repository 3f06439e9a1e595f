#pragma once

#include "core/image/Entry.h"
#include "core/walk/WalkPlatform.h"

#include <optional>
#include <string>
#include <string_view>

namespace brimline::walk {

#ifndef _WIN32
// What genisoimage writes of a symbolic link's own status.
[[nodiscard]] image::LinkStatus linkStatusOf(const FileStatus& status);
#endif
// The same for a link below an open folder, read once its target has been: reading the target may
// set the link's access time (under relatime, once a day or when older than its change), and
// genisoimage reads the status after our reading. Empty when the entry is gone.
[[nodiscard]] std::optional<image::LinkStatus> linkStatus(FolderHandle folder, const char* name);

// What a symbolic link below an open folder leads to, as a program that follows it sees it.
struct LinkTarget {
    bool leadsNowhere = true;
    image::EntryKind kind = image::EntryKind::special;
    FileStatus status{};
};
[[nodiscard]] LinkTarget followLink(FolderHandle folder, const char* name);

// The path a symbolic link below an open folder leads to, every link on the way followed; empty
// when it leads nowhere.
[[nodiscard]] std::string realPathOfLink(FolderHandle folder, const char* name);

// Whether one real path lies inside another, compared as text up to a slash: nothing lies inside
// "/" so.
[[nodiscard]] inline bool isInside(std::string_view path, std::string_view folder) {
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

} // namespace brimline::walk
