/*
 * Tests a folder with the POSIX directory calls: it opens the folder and reads one entry.
 */
#include "platform/FolderProbe.h"

#include <cerrno>
#include <dirent.h>

namespace brimline {

bool canListFolder(const std::string& path) {
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) {
        return false;
    }
    // readdir returns nullptr both at the end of an empty listing and on error; only an error sets
    // errno, so it is cleared first.
    errno = 0;
    const bool listed = ::readdir(folder) != nullptr || errno == 0;
    ::closedir(folder);
    return listed;
}

} // namespace brimline
