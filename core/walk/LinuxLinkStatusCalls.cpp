/*
 * Reads on Linux what the image needs of a symbolic link: its own status, what following it
 * reaches, and the real path it resolves to through the open folder's descriptor.
 */
#include "core/walk/LinkStatusCalls.h"
#include "core/walk/WalkCalls.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>

namespace brimline::walk {

image::LinkStatus linkStatusOf(const struct stat& status) {
    return {status.st_mtim.tv_sec, status.st_atim.tv_sec, status.st_ctim.tv_sec,
            static_cast<std::uint64_t>(status.st_nlink)};
}

std::optional<image::LinkStatus> linkStatus(int folder, const char* name) {
    struct stat status {};
    if (!examineEntry(folder, name, status)) {
        return std::nullopt;
    }
    return linkStatusOf(status);
}

LinkTarget followLink(int folder, const char* name) {
    LinkTarget target;
    // Flags 0 follows the link; on any failure the target stays as leading nowhere, of kind
    // special.
    if (::fstatat(folder, name, &target.status, 0) != 0) {
        return target;
    }
    target.leadsNowhere = false;
    // Only a reached regular file or folder gets its own kind; a device, fifo or socket stays
    // special.
    target.kind = S_ISREG(target.status.st_mode)   ? image::EntryKind::file
                  : S_ISDIR(target.status.st_mode) ? image::EntryKind::folder
                                                   : image::EntryKind::special;
    return target;
}

// The process's own descriptors name the open folder, so no path to it is kept.
std::string realPathOfLink(int folder, const char* name) {
    const std::string link = "/proc/self/fd/" + std::to_string(folder) + '/' + name;
    // With a null buffer realpath allocates the result, which the unique_ptr frees; it follows
    // every link on the way.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(link.c_str(), nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : std::string();
}

} // namespace brimline::walk
