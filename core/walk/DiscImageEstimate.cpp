#include "core/walk/DiscImageEstimate.h"

#include "core/image/ImageFolder.h"
#include "core/image/ImageNames.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

namespace brimline {

void DiscImageEstimate::addLinkedFile(dev_t device, ino_t inode, std::uint64_t bytes) {
    const std::lock_guard lock(m_mutex);
    if (m_linked.insert({device, inode}).second) {
        m_linkedData.addFileData(bytes);
    }
}

void DiscImageEstimate::add(const image::DiscImageTally& tally) {
    const std::lock_guard lock(m_mutex);
    m_measuring.add(tally);
}

void DiscImageEstimate::addTopFolder(std::string name, std::vector<walk::FolderIdentity> lineage) {
    const std::lock_guard lock(m_mutex);
    m_topFolders.push_back({std::move(name), std::move(lineage), std::exchange(m_measuring, {})});
}

void DiscImageEstimate::invalidate() {
    const std::lock_guard lock(m_mutex);
    m_valid = false;
}

// The same folder under the same name as an earlier top-level folder.
bool DiscImageEstimate::repeatsAnEarlier(std::size_t index) const {
    const TopFolder& top = m_topFolders[index];
    return std::any_of(m_topFolders.begin(), m_topFolders.begin() + static_cast<long>(index),
                       [&](const TopFolder& earlier) {
                           return earlier.name == top.name && earlier.lineage[0] == top.lineage[0];
                       });
}

// Whether the files of a top-level folder are all in another one too: one that holds it, or
// the same folder measured earlier. The writer stores their data with that one.
bool DiscImageEstimate::dataIsElsewhere(std::size_t index) const {
    const std::vector<walk::FolderIdentity>& lineage = m_topFolders[index].lineage;
    for (std::size_t other = 0; other < m_topFolders.size(); ++other) {
        const walk::FolderIdentity root = m_topFolders[other].lineage[0];
        if (other != index &&
            std::find(lineage.begin() + 1, lineage.end(), root) != lineage.end()) {
            return true;
        }
        if (other < index && root == lineage[0]) {
            return true;
        }
    }
    return false;
}

std::optional<std::uint64_t> DiscImageEstimate::sectors() const {
    const std::lock_guard lock(m_mutex);
    if (!m_valid) {
        return std::nullopt;
    }
    image::DiscImageTally tally = m_linkedData;
    std::vector<image::Entry> entries;
    for (std::size_t index = 0; index < m_topFolders.size(); ++index) {
        const TopFolder& top = m_topFolders[index];
        if (repeatsAnEarlier(index)) {
            continue;
        }
        entries.push_back({top.name, image::EntryKind::folder, {}});
        if (dataIsElsewhere(index)) {
            tally.addFolders(top.tally);
        } else {
            tally.add(top.tally);
        }
    }
    std::vector<image::FolderPlace> places;
    tally.addFolder(image::ImageFolder().layOut(entries, {}, true, places));
    return tally.sectors();
}

bool DiscImageEstimate::holdsTooLargeFile() const {
    const std::lock_guard lock(m_mutex);
    return m_linkedData.holdsTooLargeFile() ||
           std::any_of(m_topFolders.begin(), m_topFolders.end(),
                       [](const TopFolder& top) { return top.tally.holdsTooLargeFile(); });
}

std::string DiscImageEstimate::topName(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    std::string name = path.substr(path.rfind('/') + 1);
    if (name.empty() || name == "." || name == "..") {
        // A relative spelling names no folder: the folder's own name is that of its real path.
        const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                               &std::free);
        if (real) {
            const std::string resolved = real.get();
            name = resolved.substr(resolved.rfind('/') + 1);
        }
    }
    return name;
}

image::FolderPlace DiscImageEstimate::topPlace(const std::string& name) {
    return image::ImageFolder::subfolderPlace({}, image::jolietFolderName(name).size());
}

} // namespace brimline
