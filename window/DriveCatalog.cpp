/*
 * Picks the drive whose mount point holds a path, preferring the longest, so a nested mount wins
 * over its parent.
 */
#include "window/DriveCatalog.h"

namespace brimline {

namespace {

bool holds(const std::string& mountPoint, const std::string& path) {
    if (mountPoint == "/") {
        return true;
    }
    // A prefix counts only at a component boundary: /mnt/a holds /mnt/a/b but not /mnt/ab.
    return path.starts_with(mountPoint) &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

} // namespace

const Drive* driveHolding(const std::vector<Drive>& drives, const std::string& path) {
    // Relative paths match no drive and give null.
    if (!path.starts_with('/')) {
        return nullptr;
    }
    const Drive* best = nullptr;
    for (const Drive& drive : drives) {
        if (holds(drive.mountPoint, path) &&
            (best == nullptr || drive.mountPoint.size() > best->mountPoint.size())) {
            best = &drive;
        }
    }
    return best;
}

} // namespace brimline
