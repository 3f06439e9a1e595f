// Feeds arbitrary text to the mount table reader as if it were /proc/self/mountinfo: it must
// never crash, and the drives it lists have absolute mount points, in order, each once.

#include "platform/MountTable.h"
#include "tests/fuzz/Require.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view mountInfo(reinterpret_cast<const char*>(data), size);
    const brimline::MountTable::LabelsByDevice labels{{"/dev/sdb1", "PHOTOS"}};
    // Every place counts as a folder, so that every device-backed line can become a drive.
    const auto drives =
        brimline::MountTable::parse(mountInfo, labels, [](const std::string&) { return true; });
    for (std::size_t i = 0; i < drives.size(); ++i) {
        brimline::fuzz::require(drives[i].mountPoint.starts_with('/'));
        brimline::fuzz::require(i == 0 || drives[i - 1].mountPoint < drives[i].mountPoint);
    }
    return 0;
}
