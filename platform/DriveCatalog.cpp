/*
 * Path tests over a drive list. isWithin compares a path with a folder as a prefix that ends at a
 * '/' boundary, and driveHolding uses it to pick the longest mount point that holds a path.
 * isDriveRoot instead resolves the path first and then compares it whole with each mount point. Of
 * the three, only isDriveRoot reaches the file system, and it does so only through resolved.
 */
#include "platform/DriveCatalog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace brimline {

namespace {

// The path as the file system resolves it, or else lexically normal; without a trailing '/'
// except for the root itself.
std::string resolved(const std::string& path) {
    std::error_code error;
    // canonical fails when any component does not exist, so the lexical form is the fallback. It
    // can keep a trailing slash: "/media/usb/" stays "/media/usb/" and is then trimmed to
    // "/media/usb".
    std::filesystem::path folder = std::filesystem::canonical(path, error);
    if (error) {
        folder = std::filesystem::path(path).lexically_normal();
    }
    std::string text = folder.string();
    while (text.size() > 1 && text.ends_with('/')) {
        text.pop_back();
    }
    return text;
}

} // namespace

bool isWithin(std::string_view path, std::string_view folder) {
    // The general test would ask path[1] to be '/', so "/home" would fail to lie within "/"; the
    // root needs its own case.
    if (folder == "/") {
        return path.starts_with('/');
    }
    // The boundary check keeps "/media/usb2" out of "/media/usb", while "/media/usb" itself and
    // "/media/usb/x" are in.
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

bool isDriveRoot(const std::vector<Drive>& drives, const std::string& path) {
    if (!path.starts_with('/')) {
        return false;
    }
    const std::string folder = resolved(path);
    return std::any_of(drives.begin(), drives.end(),
                       [&](const Drive& drive) { return drive.mountPoint == folder; });
}

const Drive* driveHolding(const std::vector<Drive>& drives, const std::string& path) {
    if (!path.starts_with('/')) {
        return nullptr;
    }
    const Drive* best = nullptr;
    for (const Drive& drive : drives) {
        // Only a strictly longer match replaces the best one, so among equal mount points the
        // first wins. With "/" and "/home", the path "/home/a" gets "/home".
        if (isWithin(path, drive.mountPoint) &&
            (best == nullptr || drive.mountPoint.size() > best->mountPoint.size())) {
            best = &drive;
        }
    }
    return best;
}

} // namespace brimline
