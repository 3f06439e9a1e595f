#pragma once

#include "core/image/DiscImageTally.h"
#include "core/walk/MergedTopFolder.h"
#include "core/walk/WalkCalls.h"
#include "core/walk/WalkPlatform.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace brimline {

// A folder that a symbolic link leads to, which a writer that replaces links copies in the link's
// place: where it is on this machine, the link's path and place on the disc, and the folders
// copied on the way to it, each by its real path.
struct FolderCopy {
    std::string realPath;
    std::string discPath;
    image::FolderPlace place;
    std::vector<std::string> chain;
    // Instead, a folder that a writer which renames long names copies as it is under its new name
    // beside itself (image::FolderPlace::renamedStays): its data is stored with the folder's.
    bool renamed = false;
};

// A file that a symbolic link leads to, which a writer that replaces links stores in the link's
// place: once, and not at all where the watched folders hold it already.
struct LinkedTarget {
    walk::DeviceNumber device = 0;
    walk::InodeNumber inode = 0;
    std::uint64_t bytes = 0;
    std::string realPath;
    // A hard link to the file that a writer that picks what it takes keeps where the walk met
    // it: the file is on the disc, wherever its other links are.
    bool keptLink = false;
};

// The disc image of the folders that one walker measures, laid out while it walks them: each
// measured folder a top-level folder of one disc, named by its last path component. The workers
// of a walk add what they laid out; the writer stores the data of each file once, so files met
// through several hard links add their data once, also across measured folders, and a measured
// folder inside another one adds its folders but not its data. Folders measured under one name
// are one folder on the disc: the writer joins each into the ones before it (MergedTopFolder).
// A writer may instead refuse a folder whose name one added before it has (Xfburn): its disc holds
// the first folder of each name alone.
class DiscImageEstimate {
public:
    // A file met through one of several hard links: its data counts the first time only.
    void addLinkedFile(walk::DeviceNumber device, walk::InodeNumber inode, std::uint64_t bytes);
    // What a worker laid out of the folder being measured.
    void add(const image::DiscImageTally& tally);
    // Files that links in kept folders lead to.
    void addLinkedTargets(std::vector<LinkedTarget>& targets);
    // Folders that links in kept folders lead to, to be copied once the walk has ended.
    void addFolderCopies(std::vector<FolderCopy>& copies);
    // What a copy of such a folder adds, for the writers that make it alone; or, of a folder
    // renamed beside itself, for the writers that rename long names.
    void addCopied(const image::DiscImageTally& tally, bool renamed = false);
    // Reads the folders the measured folder's links lead to, and the folders their links lead
    // to in turn, as the writers that replace links copy them. `realPath` is the measured
    // folder's.
    void copyLinkedFolders(const std::string& realPath);
    // The folder just measured becomes a top-level folder: its name on the disc, its path, and
    // where it stands on this machine, its own identity first, then its parent's and so on
    // upwards. When a different folder measured before has the same name, the folders of that
    // name are read again, whole, and joined as the writer joins them.
    void addTopFolder(std::string name, const std::string& folder,
                      std::vector<walk::FolderIdentity> lineage, std::string realPath = {});
    // A measurement that failed or stopped early leaves the image unknown.
    void invalidate();

    // The image: its size, whether a measured folder holds a file too large for it (the writer
    // then writes none), and what the writer changes. Nothing when it is unknown.
    [[nodiscard]] std::optional<image::DiscImage>
    image(image::Writer writer = image::Writer::xorriso) const;
    // The image as each writer writes it, by its place in `writers`.
    [[nodiscard]] std::optional<image::DiscImages> images() const;

    // The name a folder has at the top of the disc: its last path component.
    [[nodiscard]] static std::string topName(const std::string& folder);
    // Where a top-level folder of that name stands in the Joliet tree.
    [[nodiscard]] static image::FolderPlace topPlace(const std::string& name);

private:
    // The files of several hard links met in a folder, and the bytes of each.
    using LinkedFiles = std::map<std::pair<walk::DeviceNumber, walk::InodeNumber>, std::uint64_t>;

    struct TopFolder {
        std::string name;
        std::string folder;
        std::string realPath;
        std::vector<walk::FolderIdentity> lineage;
        image::DiscImageTally tally; // its folders, and the data of its files of one link
        LinkedFiles linked;          // its files of several links
        bool joined = false;         // into the top-level folder of its name, m_merged
    };
    using Kept = std::vector<bool>; // by the index of a top-level folder

    [[nodiscard]] Kept keptFirstOfEachName() const;
    [[nodiscard]] image::DiscImage
    imageOfFirstOfEachName(const Kept& kept, const std::vector<image::Entry>& rootEntries,
                           image::Writer writer) const;
    static void addRoot(const std::vector<image::Entry>& entries, image::DiscImageTally& tally);

    [[nodiscard]] bool repeatsAnEarlier(std::size_t index) const;
    // Whether the data of a top-level folder's files is stored with another one; only the
    // top-level folders `kept` count, all of them when it is empty.
    [[nodiscard]] bool dataIsElsewhere(std::size_t index, const Kept& kept = {}) const;
    void addSharedNames(image::DiscImageTally& tally) const;
    [[nodiscard]] bool sharesItsName(std::size_t index) const;
    void joinSharedName(const std::string& name);
    [[nodiscard]] bool inAnotherFolder(std::size_t index) const;
    void addMerged(const std::string& name, image::DiscImageTally& tally) const;
    // The data of the files that links lead to which no watched folder holds.
    void addLinkedTargetData(image::DiscImageTally& tally, const Kept& kept) const;

    mutable std::mutex m_mutex;
    image::DiscImageTally m_measuring; // the folder being measured
    LinkedFiles m_measuringLinked;
    image::DiscImageTally m_linkedData;
    std::set<std::pair<walk::DeviceNumber, walk::InodeNumber>> m_linked;
    // A file that a writer which picks what it takes stores once, with the top-level folders (a
    // bit by index) whose walks kept a hard link of it and those whose links led to it.
    struct Reached {
        LinkedTarget target;
        std::uint64_t keptLinkIn = 0;
        std::uint64_t linkedFrom = 0;
    };
    std::map<std::pair<walk::DeviceNumber, walk::InodeNumber>, Reached> m_targets;
    std::vector<FolderCopy> m_copies; // of the folder being measured
    std::vector<TopFolder> m_topFolders;
    std::map<std::string, MergedTopFolder> m_merged;
    bool m_valid = true;
};

} // namespace brimline
