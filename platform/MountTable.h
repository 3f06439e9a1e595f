#pragma once

#include "platform/DriveCatalog.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brimline {

// The drives of this machine: the root file system and every mounted volume that is backed by
// a storage device, is a network volume, or is a user-mounted removable volume. Pseudo file
// systems are left out.
class MountTable : public DriveCatalog {
public:
    [[nodiscard]] std::vector<Drive> drives() const override;
    [[nodiscard]] bool isReady(const std::string& mountPoint) const override;
    [[nodiscard]] std::string workingFolder() const override;

    using LabelsByDevice = std::map<std::string, std::string>;
    using FolderTest = std::function<bool(const std::string&)>;

    // The drives of a /proc/self/mountinfo text, sorted by mount point. A device's label is
    // looked up by the device path as the mount table names it, and by its resolved path.
    [[nodiscard]] static std::vector<Drive>
    parse(std::string_view mountInfo, const LabelsByDevice& labels, const FolderTest& isFolder);
};

} // namespace brimline
