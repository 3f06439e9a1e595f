#pragma once

#include "core/walk/WalkObserver.h"

#include <string>

namespace brimline {

// Reads a folder and all below it on this thread, telling `observer` each folder as a walk does:
// for the copies a writer makes of the folders that links lead to, which the walk itself never
// enters. `token` is the folder's own; `pathBelow` where it stands below the observer's root.
void copyFolder(const std::string& path, FolderToken token, FolderObserver& observer,
                const std::string& pathBelow);

} // namespace brimline
