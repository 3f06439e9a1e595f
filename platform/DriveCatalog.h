#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brimline {

// One mounted volume that a user collects files from.
struct Drive {
    std::string mountPoint; // absolute, no trailing '/' except the root itself
    std::string label;      // the volume label, empty when it has none

    friend bool operator==(const Drive&, const Drive&) = default;
};

// Where the drive lists get their drives from. The program reads the mount table; tests
// supply drives rooted in temporary folders.
class DriveCatalog {
public:
    virtual ~DriveCatalog() = default;

    // The drives as they are mounted now, in the order the list shows them.
    [[nodiscard]] virtual std::vector<Drive> drives() const = 0;
    // Whether the drive's root can be opened and listed now.
    [[nodiscard]] virtual bool isReady(const std::string& mountPoint) const = 0;
    // The process's working folder.
    [[nodiscard]] virtual std::string workingFolder() const = 0;
};

// Whether an absolute path is the folder or lies below it: the folder is a prefix of the path
// that ends at a '/' boundary. Every absolute path lies below the root "/".
[[nodiscard]] bool isWithin(std::string_view path, std::string_view folder);

// The drive that holds a path: the longest mount point that is a prefix of it at a '/'
// boundary. Returns nullptr when no drive holds it or the path is not absolute.
[[nodiscard]] const Drive* driveHolding(const std::vector<Drive>& drives, const std::string& path);

// Whether a path names the root of one of the drives, however it is spelled: trailing and
// repeated slashes, "." and ".." components and symbolic links are resolved through the file
// system first, as the walk would resolve them, and the result is compared with the mount
// points (which the mount table gives in that resolved form). Only the path's own folders are
// looked at: no drive is touched, so a hung network volume or an automount elsewhere is never
// waited on. A path that cannot be resolved is compared in its lexically normal form.
[[nodiscard]] bool isDriveRoot(const std::vector<Drive>& drives, const std::string& path);

} // namespace brimline
