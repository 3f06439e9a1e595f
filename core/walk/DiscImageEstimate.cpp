#include "core/walk/DiscImageEstimate.h"

#include "core/image/FolderLayout.h"
#include "core/image/ImageNames.h"
#include "core/image/LibisofsFolder.h"
#include "core/walk/FolderCopyReader.h"
#include "core/walk/ImageGatherer.h"
#include "core/walk/LinkStatusCalls.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace brimline {

void DiscImageEstimate::addLinkedFile(walk::DeviceNumber device, walk::InodeNumber inode,
                                      std::uint64_t bytes) {
    const std::lock_guard lock(m_mutex);
    m_measuringLinked.emplace(std::pair(device, inode), bytes);
    if (m_linked.insert({device, inode}).second) {
        m_linkedData.addSharedFileData(bytes);
    }
}

void DiscImageEstimate::add(const image::DiscImageTally& tally) {
    const std::lock_guard lock(m_mutex);
    m_measuring.add(tally);
}

void DiscImageEstimate::addLinkedTargets(std::vector<LinkedTarget>& targets) {
    const std::lock_guard lock(m_mutex);
    // The top-level folder being walked is the next to be added.
    const std::uint64_t walked = std::uint64_t{1} << std::min<std::size_t>(m_topFolders.size(), 63);
    for (LinkedTarget& target : targets) {
        const bool keptLink = target.keptLink;
        Reached& reached =
            m_targets.try_emplace({target.device, target.inode}, Reached{std::move(target)})
                .first->second;
        (keptLink ? reached.keptLinkIn : reached.linkedFrom) |= walked;
    }
}

void DiscImageEstimate::addFolderCopies(std::vector<FolderCopy>& copies) {
    const std::lock_guard lock(m_mutex);
    for (FolderCopy& copy : copies) {
        m_copies.push_back(std::move(copy));
    }
}

void DiscImageEstimate::addCopied(const image::DiscImageTally& tally, bool renamed) {
    const std::lock_guard lock(m_mutex);
    if (renamed) {
        m_measuring.addRenamedCopy(tally);
    } else {
        m_measuring.addPicked(tally);
    }
}

void DiscImageEstimate::copyLinkedFolders(const std::string& realPath) {
    for (;;) {
        FolderCopy copy;
        {
            const std::lock_guard lock(m_mutex);
            if (m_copies.empty()) {
                return;
            }
            copy = std::move(m_copies.back());
            m_copies.pop_back();
        }
        ImageGatherer gatherer(*this, copy.discPath, realPath, std::optional(copy.chain),
                               copy.renamed);
        try {
            copyFolder(copy.realPath, ImageWalk::tokenOf(copy.place), gatherer, {});
        } catch (const std::exception&) {
            invalidate(); // moved or removed while it was read: the next cycle tells
            return;
        }
        gatherer.finish();
    }
}

void DiscImageEstimate::addTopFolder(std::string name, const std::string& folder,
                                     std::vector<walk::FolderIdentity> lineage,
                                     std::string realPath) {
    const std::lock_guard lock(m_mutex);
    m_copies.clear();
    m_topFolders.push_back({name, folder, std::move(realPath), std::move(lineage),
                            std::exchange(m_measuring, {}), std::exchange(m_measuringLinked, {})});
    if (sharesItsName(m_topFolders.size() - 1)) {
        joinSharedName(name);
    }
}

// Whether a top-level folder has its name in common with a different one.
bool DiscImageEstimate::sharesItsName(std::size_t index) const {
    const TopFolder& top = m_topFolders[index];
    return std::any_of(m_topFolders.begin(), m_topFolders.end(), [&](const TopFolder& other) {
        return other.name == top.name && other.lineage[0] != top.lineage[0];
    });
}

// Joins, in the order they were measured, the folders of the name not joined yet; a folder
// measured again under its name adds nothing.
void DiscImageEstimate::joinSharedName(const std::string& name) {
    auto merged = m_merged.try_emplace(name, name).first;
    for (std::size_t index = 0; index < m_topFolders.size(); ++index) {
        TopFolder& top = m_topFolders[index];
        if (top.name != name || top.joined || repeatsAnEarlier(index)) {
            continue;
        }
        try {
            merged->second.join(top.folder);
        } catch (const std::exception&) {
            m_valid = false; // moved or removed since it was measured: the next cycle tells
            return;
        }
        top.joined = true;
    }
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
bool DiscImageEstimate::dataIsElsewhere(std::size_t index, const Kept& kept) const {
    const std::vector<walk::FolderIdentity>& lineage = m_topFolders[index].lineage;
    for (std::size_t other = 0; other < m_topFolders.size(); ++other) {
        if (!kept.empty() && !kept[other]) {
            continue;
        }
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

// Each measured folder that shares its name with a different one: the writer makes them one
// folder at the top of the disc.
void DiscImageEstimate::addSharedNames(image::DiscImageTally& tally) const {
    for (std::size_t index = 0; index < m_topFolders.size(); ++index) {
        if (sharesItsName(index) && !repeatsAnEarlier(index)) {
            tally.addFinding(image::FindingKind::merged, 1, '/' + m_topFolders[index].name);
        }
    }
}

// Whether a top-level folder lies inside another one of another name, which stores its data.
bool DiscImageEstimate::inAnotherFolder(std::size_t index) const {
    const TopFolder& top = m_topFolders[index];
    return std::any_of(m_topFolders.begin(), m_topFolders.end(), [&](const TopFolder& other) {
        return other.name != top.name && std::find(top.lineage.begin() + 1, top.lineage.end(),
                                                   other.lineage[0]) != top.lineage.end();
    });
}

// The joined folder of a shared name, with the clashes met where it was joined.
void DiscImageEstimate::addMerged(const std::string& name, image::DiscImageTally& tally) const {
    const MergedTopFolder& merged = m_merged.at(name);
    std::vector<bool> dataElsewhere;
    for (std::size_t index = 0; index < m_topFolders.size(); ++index) {
        if (m_topFolders[index].joined && m_topFolders[index].name == name) {
            dataElsewhere.push_back(inAnotherFolder(index));
        }
    }
    tally.add(merged.layOut(topPlace(name), dataElsewhere));
}

std::optional<image::DiscImage> DiscImageEstimate::image(image::Writer writer) const {
    const std::optional<image::DiscImages> all = images();
    return all ? std::optional((*all)[image::placeOf(writer)]) : std::nullopt;
}

std::optional<image::DiscImages> DiscImageEstimate::images() const {
    const std::lock_guard lock(m_mutex);
    if (!m_valid) {
        return std::nullopt;
    }
    image::DiscImageTally tally = m_linkedData;
    std::vector<image::Entry> entries;
    for (std::size_t index = 0; index < m_topFolders.size(); ++index) {
        const TopFolder& top = m_topFolders[index];
        const bool nameSeen =
            std::any_of(m_topFolders.begin(), m_topFolders.begin() + static_cast<long>(index),
                        [&](const TopFolder& earlier) { return earlier.name == top.name; });
        if (nameSeen) {
            // The same folder again, or one joined into the first of its name.
            if (repeatsAnEarlier(index)) {
                const std::pair<image::Clash, std::string> twice{image::Clash::sameFolderTwice,
                                                                 '/' + top.name};
                tally.addClashes({&twice, 1});
            }
            continue;
        }
        entries.push_back({top.name, image::EntryKind::folder, {}});
        if (m_merged.contains(top.name)) {
            addMerged(top.name, tally);
            continue;
        }
        if (dataIsElsewhere(index)) {
            tally.addFolders(top.tally);
        } else {
            tally.add(top.tally);
        }
    }
    addRoot(entries, tally);
    addSharedNames(tally);
    addLinkedTargetData(tally, Kept(m_topFolders.size(), true));
    const Kept kept = keptFirstOfEachName();
    const bool refusesAny = std::find(kept.begin(), kept.end(), false) != kept.end();
    image::DiscImages images;
    for (std::size_t place = 0; place < image::writerCount; ++place) {
        const image::WriterRow& row = image::writerTable[place];
        images[place] = refusesAny && row.rules.refusesLaterFoldersOfAName
                            ? imageOfFirstOfEachName(kept, entries, row.writer)
                            : tally.image(row.writer);
    }
    return images;
}

// The root of the disc, holding the top-level folders.
void DiscImageEstimate::addRoot(const std::vector<image::Entry>& entries,
                                image::DiscImageTally& tally) {
    image::FolderLayout root;
    const image::FolderLaidOut& laidOut = root.layOut(entries, {}, true);
    tally.addFolder(laidOut.sectors);
    tally.addFindings("/", laidOut);
}

// A writer that adds each measured folder in turn may refuse one whose name a folder added before
// it has (Xfburn: "A file with the same name is already present in the composition"): of each
// name, it keeps the first.
DiscImageEstimate::Kept DiscImageEstimate::keptFirstOfEachName() const {
    Kept kept(m_topFolders.size(), true);
    for (std::size_t index = 0; index < m_topFolders.size(); ++index) {
        kept[index] = std::none_of(
            m_topFolders.begin(), m_topFolders.begin() + static_cast<long>(index),
            [&](const TopFolder& earlier) { return earlier.name == m_topFolders[index].name; });
    }
    return kept;
}

// The image a writer that refuses later folders of a name writes of the folders it keeps: each as
// it was measured, the data of files of several links once among them.
image::DiscImage DiscImageEstimate::imageOfFirstOfEachName(
    const Kept& kept, const std::vector<image::Entry>& rootEntries, image::Writer writer) const {
    image::DiscImageTally tally;
    std::set<std::pair<walk::DeviceNumber, walk::InodeNumber>> linked;
    std::vector<std::string> refused;
    for (std::size_t index = 0; index < m_topFolders.size(); ++index) {
        const TopFolder& top = m_topFolders[index];
        if (!kept[index]) {
            refused.push_back(top.folder);
            continue;
        }
        for (const auto& [file, bytes] : top.linked) {
            if (linked.insert(file).second) {
                tally.addSharedFileData(bytes);
            }
        }
        if (dataIsElsewhere(index, kept)) {
            tally.addFolders(top.tally);
        } else {
            tally.add(top.tally);
        }
    }
    addRoot(rootEntries, tally);
    addLinkedTargetData(tally, kept);
    image::DiscImage image = tally.image(writer);
    image.refusedFolders = std::move(refused);
    return image;
}

// The files that a writer that picks what it takes stores once: each that it keeps a hard link of,
// and each that a symbolic link leads to, but one inside a watched folder with no name on the way
// that begins with a dot, which is stored there already.
void DiscImageEstimate::addLinkedTargetData(image::DiscImageTally& tally, const Kept& kept) const {
    std::uint64_t keptTops = 0;
    for (std::size_t index = 0; index < kept.size(); ++index) {
        keptTops |= kept[index] ? std::uint64_t{1} << std::min<std::size_t>(index, 63) : 0;
    }
    for (const auto& [file, reached] : m_targets) {
        const std::string& targetPath = reached.target.realPath;
        const bool held =
            std::any_of(m_topFolders.begin(), m_topFolders.end(), [&](const TopFolder& top) {
                return !top.realPath.empty() &&
                       (top.realPath == "/" || targetPath == top.realPath ||
                        walk::isInside(targetPath, top.realPath)) &&
                       targetPath.find("/.", top.realPath.size()) == std::string::npos;
            });
        if ((reached.keptLinkIn & keptTops) != 0 ||
            (!held && (reached.linkedFrom & keptTops) != 0)) {
            tally.addLinkTargetData(reached.target.bytes);
        }
    }
}

std::string DiscImageEstimate::topName(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && walk::pathSeparators.find(path.back()) != std::string::npos) {
        path.pop_back();
    }
    std::string name = path.substr(path.find_last_of(walk::pathSeparators) + 1);
    if (name.empty() || name == "." || name == "..") {
        // A relative spelling names no folder: the folder's own name is that of its real path.
        const std::string resolved = walk::realPathOf(path);
        if (!resolved.empty()) {
            name = resolved.substr(resolved.rfind('/') + 1);
        }
    }
    return name;
}

image::FolderPlace DiscImageEstimate::topPlace(const std::string& name) {
    image::FolderPlace place = image::FolderLayout::below({}, name, true);
    const image::FolderPlace joliet =
        image::LibisofsFolder::subfolderPlace({}, image::jolietFolderName(name).size());
    place.jolietPath = joliet.jolietPath;
    place.inJoliet = joliet.inJoliet;
    return place;
}

} // namespace brimline
