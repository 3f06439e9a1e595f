#include "core/walk/DiscImageEstimate.h"

#include "core/image/ImageFolder.h"
#include "core/image/ImageNames.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace brimline {

bool DiscImageEstimate::isFirstLink(dev_t device, ino_t inode) {
    const std::lock_guard lock(m_mutex);
    return m_linked.insert({device, inode}).second;
}

void DiscImageEstimate::add(const image::DiscImageTally& tally) {
    const std::lock_guard lock(m_mutex);
    m_tally.add(tally);
}

void DiscImageEstimate::addTopFolder(std::string name) {
    const std::lock_guard lock(m_mutex);
    m_topNames.push_back(std::move(name));
}

void DiscImageEstimate::invalidate() {
    const std::lock_guard lock(m_mutex);
    m_valid = false;
}

std::optional<std::uint64_t> DiscImageEstimate::sectors() const {
    const std::lock_guard lock(m_mutex);
    if (!m_valid) {
        return std::nullopt;
    }
    std::vector<image::Entry> entries;
    for (const std::string& name : m_topNames) {
        entries.push_back({name, image::EntryKind::folder, {}});
    }
    std::vector<image::FolderPlace> places;
    image::DiscImageTally tally = m_tally;
    tally.addFolder(image::ImageFolder().layOut(entries, {}, true, places));
    return tally.sectors();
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
