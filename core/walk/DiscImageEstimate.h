#pragma once

#include "core/image/DiscImageTally.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace brimline {

// The disc image of the folders that one walker measures, laid out while it walks them: each
// measured folder a top-level folder of one disc, named by its last path component. The workers
// of a walk add what they laid out; files met through several hard links add their data once,
// also across measured folders.
class DiscImageEstimate {
public:
    // Whether this is the first time the walk meets the file: only then does its data count.
    [[nodiscard]] bool isFirstLink(dev_t device, ino_t inode);
    void add(const image::DiscImageTally& tally);
    void addTopFolder(std::string name);
    // A measurement that failed or stopped early leaves the image unknown.
    void invalidate();

    // The image's size in sectors; nothing when it is unknown.
    [[nodiscard]] std::optional<std::uint64_t> sectors() const;

    // The name a folder has at the top of the disc: its last path component.
    [[nodiscard]] static std::string topName(const std::string& folder);
    // Where a top-level folder of that name stands in the Joliet tree.
    [[nodiscard]] static image::FolderPlace topPlace(const std::string& name);

private:
    mutable std::mutex m_mutex;
    image::DiscImageTally m_tally;
    std::set<std::pair<dev_t, ino_t>> m_linked;
    std::vector<std::string> m_topNames;
    bool m_valid = true;
};

} // namespace brimline
