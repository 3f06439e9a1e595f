/*
 * Takes a symbolic link's own status, read without following it, and keeps the fields genisoimage
 * writes of it.
 */
#include "core/walk/LinkStatusCalls.h"

#include "core/walk/WalkCalls.h"

namespace brimline::walk {

image::LinkStatus linkStatusOf(const struct stat& status) {
    // Only whole seconds are kept; the nanoseconds are dropped.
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

} // namespace brimline::walk
