#pragma once

#include "platform/DriveCatalog.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brimline {

// The drives of a Windows machine: the letters the system reports (GetLogicalDrives), each
// with its volume label where the drive holds a fixed volume. Letters whose type the system
// cannot tell, or that lead to no root folder, are left out. On Windows this is what the
// program's drive list reads, as it reads the mount table (MountTable) on Linux.
class DriveLetters : public DriveCatalog {
public:
    [[nodiscard]] std::vector<Drive> drives() const override;
    [[nodiscard]] bool isReady(const std::string& mountPoint) const override;
    [[nodiscard]] std::string workingFolder() const override;

    // The kind of volume behind a letter, as GetDriveTypeW tells it.
    enum class Kind : unsigned { unknown = 0, noRoot = 1, removable, fixed, remote, disc, ramDisk };
    using KindOf = std::function<Kind(const std::string& root)>;
    using LabelOf = std::function<std::string(const std::string& root)>;

    // The drives of a mask of letters (bit 0 for A:, bit 25 for Z:), in the order of their
    // letters, each rooted at "X:\"; labels are asked for fixed volumes and RAM disks alone, so
    // that no drive without its medium or network share that is gone is waited on.
    [[nodiscard]] static std::vector<Drive> fromLetters(std::uint32_t letters, const KindOf& kindOf,
                                                        const LabelOf& labelOf);
};

} // namespace brimline
