#pragma once

#include "core/image/DiscImageTally.h"
#include "core/walk/WalkCalls.h"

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
// of a walk add what they laid out; the writer stores the data of each file once, so files met
// through several hard links add their data once, also across measured folders, and a measured
// folder inside another one adds its folders but not its data. The same folder measured twice
// under the same name is one folder on the disc: the writer merges the second into the first.
class DiscImageEstimate {
public:
    // A file met through one of several hard links: its data counts the first time only.
    void addLinkedFile(dev_t device, ino_t inode, std::uint64_t bytes);
    // What a worker laid out of the folder being measured.
    void add(const image::DiscImageTally& tally);
    // The folder just measured becomes a top-level folder: its name on the disc and where it
    // stands on this machine, its own identity first, then its parent's and so on upwards.
    void addTopFolder(std::string name, std::vector<walk::FolderIdentity> lineage);
    // A measurement that failed or stopped early leaves the image unknown.
    void invalidate();

    // The image's size in sectors; nothing when it is unknown.
    [[nodiscard]] std::optional<std::uint64_t> sectors() const;
    // Whether a measured folder holds a file too large for the image: the writer then writes
    // none.
    [[nodiscard]] bool holdsTooLargeFile() const;

    // The name a folder has at the top of the disc: its last path component.
    [[nodiscard]] static std::string topName(const std::string& folder);
    // Where a top-level folder of that name stands in the Joliet tree.
    [[nodiscard]] static image::FolderPlace topPlace(const std::string& name);

private:
    struct TopFolder {
        std::string name;
        std::vector<walk::FolderIdentity> lineage;
        image::DiscImageTally tally; // its folders, and the data of its files of one link
    };

    [[nodiscard]] bool repeatsAnEarlier(std::size_t index) const;
    [[nodiscard]] bool dataIsElsewhere(std::size_t index) const;

    mutable std::mutex m_mutex;
    image::DiscImageTally m_measuring; // the folder being measured
    image::DiscImageTally m_linkedData;
    std::set<std::pair<dev_t, ino_t>> m_linked;
    std::vector<TopFolder> m_topFolders;
    bool m_valid = true;
};

} // namespace brimline
