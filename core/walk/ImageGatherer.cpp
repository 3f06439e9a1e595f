#include "core/walk/ImageGatherer.h"

#include "core/walk/DiscImageEstimate.h"

namespace brimline {

void ImageGatherer::beginFolder() {
    m_text.clear();
    m_gathered.clear();
}

void ImageGatherer::addFolder(std::string_view name) {
    add(name, image::EntryKind::folder);
}

void ImageGatherer::addFile(std::string_view name, const struct stat& status) {
    add(name, image::EntryKind::file);
    const auto bytes = static_cast<std::uint64_t>(status.st_size);
    if (status.st_nlink < 2) {
        m_tally.addFileData(bytes);
    } else {
        m_estimate.addLinkedFile(status.st_dev, status.st_ino, bytes);
        m_tally.addRepeatedFileData(bytes);
    }
}

void ImageGatherer::addLink(std::string_view name, std::string_view target, bool leadsNowhere) {
    add(name, image::EntryKind::link, target, leadsNowhere);
}

void ImageGatherer::addOther(std::string_view name, bool device) {
    add(name, device ? image::EntryKind::device : image::EntryKind::special);
}

void ImageGatherer::add(std::string_view name, image::EntryKind kind, std::string_view target,
                        bool leadsNowhere) {
    m_gathered.push_back({m_text.size(), name.size(), target.size(), kind, leadsNowhere});
    m_text += name;
    m_text += target;
}

std::span<const image::FolderPlace> ImageGatherer::finishFolder(image::FolderPlace place) {
    // The names are viewed only now: the text may have moved while it grew.
    m_entries.clear();
    const std::string_view text = m_text;
    for (const Gathered& item : m_gathered) {
        m_entries.push_back({text.substr(item.nameAt, item.nameLength), item.kind,
                             text.substr(item.nameAt + item.nameLength, item.targetLength),
                             item.leadsNowhere});
    }
    m_tally.addFolder(m_layout.layOut(m_entries, place, false, m_places));
    return m_places;
}

void ImageGatherer::deliver() {
    m_estimate.add(m_tally);
    m_tally = {};
}

} // namespace brimline
