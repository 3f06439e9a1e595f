#pragma once

#include "core/walk/WalkDescriptor.h"

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// The system calls of a folder walk, each retried when a signal interrupts it and each
// throwing WalkFailure when the tree cannot be read. "Gone" answers mean the entry disappeared
// after it was listed, which a walk skips: users move files while they collect them.
namespace brimline::walk {

// The measured folder itself, symbolic links on the way followed as for any path.
[[nodiscard]] WalkDescriptor openRootFolder(const std::string& path);

// A folder below an open one, never through a symbolic link. Not open when the entry is gone
// or is no longer a folder.
[[nodiscard]] WalkDescriptor openSubfolder(int parent, const char* name);

// The next run of raw directory entries into the buffer: its length, 0 at the end or when the
// folder has been removed while it was listed.
[[nodiscard]] std::size_t readEntries(int folder, char* buffer, std::size_t capacity);

// The status of an entry without following a link; false when the entry is gone.
[[nodiscard]] bool examineEntry(int folder, const char* name, struct stat& status);

// Which folder an open descriptor stands for, to recognise it when it is opened again.
struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};
[[nodiscard]] FolderIdentity identityOf(int folder);

} // namespace brimline::walk
