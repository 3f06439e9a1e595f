#include "core/walk/ImageGatherer.h"

#include "core/image/GenisoimageLinks.h"
#include "core/image/Iso9660.h"
#include "core/image/LongNames.h"
#include "core/walk/DiscImageEstimate.h"
#include "core/walk/LinkStatusCalls.h"
#include "core/walk/WalkCalls.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace brimline {

namespace {

// Each block holds the longest name with the longest link target.
constexpr std::size_t blockBytes = 64 * 1024;

// Whether a writer of the table picks what it takes, and which names it leaves out.
constexpr bool anyPicks =
    std::any_of(image::writerTable.begin(), image::writerTable.end(),
                [](const image::WriterRow& row) { return row.rules.selection.picks(); });
constexpr bool anyLeavesOutHidden = std::any_of(
    image::writerTable.begin(), image::writerTable.end(), [](const image::WriterRow& row) {
        return row.rules.selection.leavesOutHidden || row.rules.selection.leavesOutDotted;
    });
// Whether a writer of the table leaves some files out, so that the files it keeps are counted.
constexpr bool anyKeeps =
    std::any_of(image::writerTable.begin(), image::writerTable.end(),
                [](const image::WriterRow& row) { return !row.rules.selection.takesEveryName(); });

} // namespace

std::unique_ptr<FolderObserver> ImageWalk::observeWorker() {
    return std::make_unique<ImageGatherer>(m_estimate, m_rootPath, m_realPath);
}

// A path longer than 0xffff in the Joliet tree is as much out of it as one of 241: the length is
// kept in 16 bits, whether the folder is in the tree in one, whether it is hidden in one, whether
// its path fails as a pattern and whether it is taken whole in one each, its depth in the ISO 9660
// tree that keeps to eight levels in 4, the depth in 6 (63 is deeper than any writer tells apart),
// whether a folder renamed on the way stays in 1, whether a name on the way begins with a dot in 1,
// what a renaming cuts from its path on the disc and in the Joliet tree in 8 each, whether a
// renamed name was grafted over it in 1, and the length of its path on the disc in 15: only the
// writers that keep no folder six levels deep read it.
FolderToken ImageWalk::tokenOf(image::FolderPlace place) {
    return FolderToken{std::min<std::uint32_t>(place.jolietPath, 0xffffU)} |
           (FolderToken{place.inJoliet} << 16U) | (FolderToken{place.hidden} << 17U) |
           (FolderToken{place.patternPath} << 18U) | (FolderToken{place.takenWhole} << 19U) |
           (FolderToken{place.isoDepth & 0xfU} << 20U) |
           (FolderToken{std::min<std::uint8_t>(place.depth, 0x3fU)} << 24U) |
           (FolderToken{place.renamedStays} << 30U) | (FolderToken{place.dotted} << 31U) |
           (FolderToken{place.renamedBytes} << 32U) | (FolderToken{place.jolietCut} << 40U) |
           (FolderToken{place.graftedOver} << 48U) |
           (FolderToken{std::min<std::uint32_t>(place.pathBytes, 0x7fffU)} << 49U);
}

image::FolderPlace ImageWalk::placeOf(FolderToken token) {
    image::FolderPlace place;
    place.jolietPath = static_cast<std::uint32_t>(token & 0xffffU);
    place.inJoliet = ((token >> 16U) & 1U) != 0;
    place.hidden = ((token >> 17U) & 1U) != 0;
    place.patternPath = ((token >> 18U) & 1U) != 0;
    place.takenWhole = ((token >> 19U) & 1U) != 0;
    place.isoDepth = static_cast<std::uint8_t>((token >> 20U) & 0xfU);
    place.depth = static_cast<std::uint8_t>((token >> 24U) & 0x3fU);
    place.renamedStays = ((token >> 30U) & 1U) != 0;
    place.dotted = ((token >> 31U) & 1U) != 0;
    place.renamedBytes = static_cast<std::uint8_t>(token >> 32U);
    place.jolietCut = static_cast<std::uint8_t>(token >> 40U);
    place.graftedOver = ((token >> 48U) & 1U) != 0;
    place.pathBytes = static_cast<std::uint32_t>(token >> 49U);
    return place;
}

void ImageGatherer::beginFolder() {
    m_entries.clear();
    m_kept = 0;
    m_block = 0;
    m_blockUsed = 0;
    m_linkStatuses.clear();
    m_keptFiles = {};
    m_targets.clear();
    m_keptLinks.clear();
    m_hiddenLinks.clear();
    m_folderLinks.clear();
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

void ImageGatherer::addFile(std::string_view name, const walk::FileStatus& status) {
    add(name, image::EntryKind::file);
    const auto bytes = static_cast<std::uint64_t>(status.st_size);
    if (m_renamedCopy) {
        keepFile(name, 0); // the folder it copies stores its data
        return;
    }
    if (m_copying) {
        // Only the copying writers see it, and they store a file once however often they copy
        // it: its data counts as a link's target's.
        if (!(anyLeavesOutHidden && name.starts_with('.'))) {
            // Stored in the copied folder's place only where no watched folder holds it.
            m_targets.push_back({status.st_dev, status.st_ino, bytes, m_copying->back()});
        }
        keepFile(name, 0);
        return;
    }
    if (status.st_nlink < 2) {
        m_entries.back().dataBytes = bytes;
        m_tally.addFileData(bytes);
    } else {
        m_estimate.addLinkedFile(status.st_dev, status.st_ino, bytes);
        m_tally.addRepeatedFileData(bytes);
        if (anyPicks) {
            const bool hidden = anyLeavesOutHidden && name.starts_with('.');
            (hidden && !image::failsAsPattern(name) ? m_hiddenLinks : m_keptLinks)
                .push_back({status.st_dev, status.st_ino, bytes, {}, true});
        }
    }
    keepFile(name, status.st_nlink < 2 ? bytes : 0, status.st_nlink < 2 ? 0 : bytes);
}

void ImageGatherer::keepFile(std::string_view name, std::uint64_t dataBytes,
                             std::uint64_t linkedBytes, bool grafted) {
    if (!anyKeeps) {
        return;
    }
    if (anyLeavesOutHidden && name.starts_with('.')) {
        (image::failsAsPattern(name) ? m_keptFiles.hiddenPatternSectors
                                     : m_keptFiles.hiddenSectors) += image::sectorsFor(dataBytes);
        return;
    }
    ++m_keptFiles.count;
    m_keptFiles.nameBytes += name.size();
    m_keptFiles.longNameExcess += name.size() - std::min(name.size(), image::longestUnrenamed);
    m_keptFiles.grafted += grafted || name.size() > image::longestUnrenamed ? 1 : 0;
    m_keptFiles.dataSectors += image::sectorsFor(dataBytes);
    m_keptFiles.linkedSectors += image::sectorsFor(linkedBytes);
    m_keptFiles.largestBytes = std::max({m_keptFiles.largestBytes, dataBytes, linkedBytes});
}

void ImageGatherer::addLink(walk::FolderHandle folder, std::string_view name) {
    const std::string target = walk::readLink(folder, name.data());
    const walk::LinkTarget leadsTo = walk::followLink(folder, name.data());
    std::optional<image::LinkStatus> status;
    if (image::genisoimageMayLookAstray(target.size())) {
        status = walk::linkStatus(folder, name.data());
    }
    if (status) {
        m_linkStatuses.push_back(std::make_unique<image::LinkStatus>(*status));
    }
    add(name, image::EntryKind::link, target, leadsTo.leadsNowhere,
        status ? m_linkStatuses.back().get() : nullptr);
    image::Entry& entry = m_entries.back();
    entry.leadsTo = leadsTo.kind;
    if (!anyPicks || leadsTo.leadsNowhere) {
        return;
    }
    // A program that replaces links keeps the file a link leads to in the link's place; where
    // the link's target is a link itself, it keeps that link instead.
    if (leadsTo.kind == image::EntryKind::file) {
        const std::string next = walk::readLink(folder, target.c_str());
        if (!next.empty()) {
            entry.targetsLinkTarget = keep(next);
        } else if (!(anyLeavesOutHidden && name.starts_with('.'))) {
            m_targets.push_back({leadsTo.status.st_dev, leadsTo.status.st_ino,
                                 static_cast<std::uint64_t>(leadsTo.status.st_size),
                                 walk::realPathOfLink(folder, name.data())});
        }
        keepFile(name, 0, 0, true);
    } else if (leadsTo.kind == image::EntryKind::folder) {
        const std::string real = walk::realPathOfLink(folder, name.data());
        // As Brasero compares them (brasero_data_vfs_directory_check_symlink_loop); a link to the
        // watched folder itself counts as one too.
        entry.loops = real == m_realPath || walk::isInside(real, m_realPath) ||
                      walk::isInside(m_realPath, real) || copiedOnTheWay(real);
        entry.leadsToRoot = real == "/";
        if (!entry.loops && !entry.leadsToRoot) {
            m_folderLinks.emplace_back(name, real);
        }
    }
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
    const image::FolderPlace place = ImageWalk::placeOf(token);
    const image::FolderLaidOut& laidOut = m_layout.layOut(m_entries, place, false);
    m_tally.addFolder(laidOut.sectors);
    m_place = place;
    if (anyKeeps) {
        m_tally.addKeptFiles(m_keptFiles, place);
    }
    if (anyPicks) {
        const bool keeps = image::keepsFolder(image::pickingRules, place) && !place.takenWhole;
        if (!m_targets.empty() && keeps) {
            m_estimate.addLinkedTargets(m_targets);
        }
        // Its files of several links, as it keeps their data: in a folder taken whole or one
        // whose path fails as a pattern, with the names it would leave out.
        if (image::keepsFolder(image::pickingRules, place)) {
            if (place.takenWhole || place.patternPath) {
                std::move(m_hiddenLinks.begin(), m_hiddenLinks.end(),
                          std::back_inserter(m_keptLinks));
            }
            if (!m_keptLinks.empty()) {
                m_estimate.addLinkedTargets(m_keptLinks);
            }
        }
        // A link is copied where the folder is kept, the link's own name not left out.
        std::erase_if(m_folderLinks, [&](const auto& link) {
            const image::FolderPlace copy = image::FolderLayout::below(place, link.first, false);
            return !keeps || copy.hidden || copy.takenWhole ||
                   !image::keepsFolder(image::pickingRules, copy) ||
                   (image::pickingRules.leavesOutHidden && link.first.starts_with('.'));
        });
    }
    m_tokens.resize(laidOut.subfolders.size());
    std::transform(laidOut.subfolders.begin(), laidOut.subfolders.end(), m_tokens.begin(),
                   ImageWalk::tokenOf);
    return m_tokens;
}

void ImageGatherer::namePath(std::string_view pathBelowRoot) {
    std::string path(m_rootPath);
    path += pathBelowRoot;
    const image::FolderLaidOut& laidOut = m_layout.laidOut();
    m_tally.addFindings(path, laidOut);
    if (m_folderLinks.empty() && laidOut.renamedCopies.empty()) {
        return;
    }
    std::vector<FolderCopy> copies;
    // A folder copied in a link's place is grafted at the link's path, which holds the name of a
    // folder renamed on the way where that folder stays.
    image::FolderPlace linksPlace = m_place;
    if (linksPlace.renamedStays) {
        linksPlace.renamedBytes = 0;
        linksPlace.renamedStays = false;
    }
    for (auto& [name, real] : m_folderLinks) {
        std::vector<std::string> chain = m_copying.value_or(std::vector<std::string>());
        chain.push_back(real);
        copies.push_back({real, path + '/' + name,
                          image::FolderLayout::below(linksPlace, name, false), std::move(chain)});
    }
    const std::string real = (m_copying ? m_copying->back() : std::string(m_realPath)) +
                             std::string(pathBelowRoot) + '/';
    for (const image::FolderLaidOut::RenamedCopy& copy : laidOut.renamedCopies) {
        std::vector<std::string> chain = m_copying.value_or(std::vector<std::string>());
        chain.push_back(real + std::string(m_entries[copy.entry].name));
        copies.push_back({chain.back(), path + '/' + std::string(copy.name), copy.place,
                          std::move(chain), true});
    }
    m_folderLinks.clear();
    m_estimate.addFolderCopies(copies);
}

void ImageGatherer::finish() {
    if (m_copying) {
        m_estimate.addCopied(m_tally, m_renamedCopy);
    } else {
        m_estimate.add(m_tally);
    }
    m_tally = {};
}

// A folder copied on the way to this one, or one holding it or inside it, would be copied again
// and again.
bool ImageGatherer::copiedOnTheWay(const std::string& real) const {
    return m_copying && std::any_of(m_copying->begin(), m_copying->end(), [&](const auto& copied) {
               return real == copied || walk::isInside(real, copied) ||
                      walk::isInside(copied, real);
           });
}

} // namespace brimline
