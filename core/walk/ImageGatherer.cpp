#include "core/walk/ImageGatherer.h"

#include "core/image/GenisoimageLinks.h"
#include "core/walk/DiscImageEstimate.h"
#include "core/walk/LinkStatusCalls.h"
#include "core/walk/WalkCalls.h"

#include <algorithm>
#include <optional>
#include <string>

namespace brimline {

namespace {

// Each block holds the longest name with the longest link target.
constexpr std::size_t blockBytes = 64 * 1024;

} // namespace

std::unique_ptr<FolderObserver> ImageWalk::observeWorker() {
    return std::make_unique<ImageGatherer>(m_estimate, m_rootPath);
}

FolderToken ImageWalk::tokenOf(image::FolderPlace place) {
    return FolderToken{place.jolietPath} | (FolderToken{place.inJoliet} << 32U);
}

image::FolderPlace ImageWalk::placeOf(FolderToken token) {
    return {static_cast<std::uint32_t>(token), (token >> 32U) != 0};
}

void ImageGatherer::beginFolder() {
    m_entries.clear();
    m_kept = 0;
    m_block = 0;
    m_blockUsed = 0;
    m_linkStatuses.clear();
}

void ImageGatherer::namesMove() {
    for (; m_kept < m_entries.size(); ++m_kept) {
        image::Entry& entry = m_entries[m_kept];
        entry.name = keep(entry.name);
    }
}

std::string_view ImageGatherer::keep(std::string_view text) {
    if (m_blocks.empty() || m_blockUsed + text.size() > blockBytes) {
        if (!m_blocks.empty()) {
            ++m_block;
        }
        if (m_block == m_blocks.size()) {
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(blockBytes));
        }
        m_blockUsed = 0;
    }
    char* const at = m_blocks[m_block].get() + m_blockUsed;
    std::copy(text.begin(), text.end(), at);
    m_blockUsed += text.size();
    return {at, text.size()};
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

void ImageGatherer::addLink(int folder, std::string_view name) {
    const std::string target = walk::readLink(folder, name.data());
    const bool nowhere = walk::leadsNowhere(folder, name.data());
    std::optional<image::LinkStatus> status;
    if (image::genisoimageMayLookAstray(target.size())) {
        status = walk::linkStatus(folder, name.data());
    }
    if (status) {
        m_linkStatuses.push_back(std::make_unique<image::LinkStatus>(*status));
    }
    add(name, image::EntryKind::link, target, nowhere,
        status ? m_linkStatuses.back().get() : nullptr);
}

void ImageGatherer::addOther(std::string_view name, bool device) {
    add(name, device ? image::EntryKind::device : image::EntryKind::special);
}

// A link's target is kept at once: the walker read it into a string of its own.
void ImageGatherer::add(std::string_view name, image::EntryKind kind, std::string_view target,
                        bool leadsNowhere, const image::LinkStatus* status) {
    m_entries.push_back({name, kind, target.empty() ? target : keep(target), leadsNowhere, status});
}

std::span<const FolderToken> ImageGatherer::finishFolder(FolderToken token) {
    const image::FolderLaidOut& laidOut =
        m_layout.layOut(m_entries, ImageWalk::placeOf(token), false);
    m_tally.addFolder(laidOut.sectors);
    m_tokens.resize(laidOut.subfolders.size());
    std::transform(laidOut.subfolders.begin(), laidOut.subfolders.end(), m_tokens.begin(),
                   ImageWalk::tokenOf);
    return m_tokens;
}

void ImageGatherer::namePath(std::string_view pathBelowRoot) {
    std::string path(m_rootPath);
    path += pathBelowRoot;
    m_tally.addFindings(path, m_layout.laidOut());
}

void ImageGatherer::finish() {
    m_estimate.add(m_tally);
    m_tally = {};
}

} // namespace brimline
