#include "tests/support/ImageOfTree.h"

#include "core/image/DiscImageTally.h"
#include "core/image/FolderLayout.h"
#include "core/image/Iso9660.h"
#include "core/image/LongNames.h"
#include "tests/support/ListedFolder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brimline::testkit {

namespace {

using image::Entry;
using image::EntryKind;

class TreeImage {
public:
    image::DiscImages top(const TopFolders& topFolders) {
        std::vector<Entry> entries;
        for (const auto& [name, path] : topFolders) {
            entries.push_back({name, EntryKind::folder, {}});
        }
        const std::vector<image::FolderPlace> places = layOut("/", entries, {}, true);
        for (std::size_t i = 0; i < topFolders.size(); ++i) {
            m_realTop = realPath(topFolders[i].second);
            image::FolderPlace place = places.at(i);
            place.patternPath = place.patternPath || image::failsAsPattern(m_realTop);
            folder("/" + topFolders[i].first, topFolders[i].second, place);
        }
        for (const auto& [file, bytes] : m_keptLinks) {
            m_tally.addLinkTargetData(bytes);
        }
        for (const auto& [file, bytes] : m_targets) {
            if (!m_stored.contains(file) && !m_keptLinks.contains(file)) {
                m_tally.addLinkTargetData(bytes);
            }
        }
        image::DiscImages images;
        for (std::size_t place = 0; place < image::writerCount; ++place) {
            images[place] = m_tally.image(image::writerTable[place].writer);
        }
        return images;
    }

private:
    void folder(const std::string& discPath, const std::string& path, image::FolderPlace place) {
        const std::vector<ListedEntry> listed = listFolder(path);
        std::vector<Entry> entries;
        image::KeptFiles kept;
        const bool keeps = !place.hidden && !place.takenWhole;
        for (const ListedEntry& item : listed) {
            Entry& entry = entries.emplace_back(Entry{item.name, item.kind, item.target,
                                                      item.leadsNowhere, item.linkStatusOrNull()});
            const bool hidden = item.name.starts_with('.');
            if (item.kind == EntryKind::file) {
                addData(item.status);
                entry.dataBytes =
                    item.status.st_nlink < 2 ? static_cast<std::uint64_t>(item.status.st_size) : 0;
                if (!hidden) {
                    addKept(kept, item, item.status.st_nlink < 2);
                    if (item.status.st_nlink >= 2) {
                        kept.linkedSectors +=
                            image::sectorsFor(static_cast<std::uint64_t>(item.status.st_size));
                    }
                    kept.largestBytes = std::max(kept.largestBytes,
                                                 static_cast<std::uint64_t>(item.status.st_size));
                } else if (item.status.st_nlink < 2) {
                    const std::uint64_t sectors =
                        image::sectorsFor(static_cast<std::uint64_t>(item.status.st_size));
                    (image::failsAsPattern(item.name) ? kept.hiddenPatternSectors
                                                      : kept.hiddenSectors) += sectors;
                }
                if (keeps && !hidden) {
                    m_stored.insert({item.status.st_dev, item.status.st_ino});
                }
                // A file of several links is stored once where one of its links is kept.
                const bool nameKept = !hidden || image::failsAsPattern(item.name) ||
                                      place.patternPath || place.takenWhole;
                if (item.status.st_nlink >= 2 && nameKept &&
                    image::keepsFolder(image::pickingRules, place)) {
                    m_keptLinks.try_emplace({item.status.st_dev, item.status.st_ino},
                                            static_cast<std::uint64_t>(item.status.st_size));
                }
            }
            if (item.kind == EntryKind::link && !item.leadsNowhere) {
                followLink(path + "/" + item.name, entry);
                if (entry.leadsTo == EntryKind::file) {
                    entry.targetsLinkTarget = targetsLinkTarget(path, item.target);
                }
                if (entry.leadsTo == EntryKind::file && !hidden) {
                    addKept(kept, item, false);
                    kept.grafted += item.name.size() > image::longestUnrenamed ? 0 : 1;
                    if (keeps && entry.targetsLinkTarget.empty()) {
                        struct stat target {};
                        ::stat((path + "/" + item.name).c_str(), &target);
                        m_targets.try_emplace({target.st_dev, target.st_ino},
                                              static_cast<std::uint64_t>(target.st_size));
                    }
                }
            }
        }
        const std::vector<image::FolderPlace> places = layOut(discPath, entries, place, false);
        m_tally.addKeptFiles(kept, place);
        // A folder Brasero renamed but failed to leave out stays beside a copy of itself as it
        // is: only that writer holds the copy, whose data is the folder's.
        for (const auto& [index, name, copyPlace] : m_copies) {
            TreeImage copy;
            copy.m_realTop = m_realTop;
            copy.folder(discPath + "/" + name, path + "/" + std::string(entries[index].name),
                        copyPlace);
            m_tally.addRenamedCopy(copy.m_tally);
        }
        std::size_t next = 0;
        for (const ListedEntry& item : listed) {
            if (item.kind == EntryKind::folder) {
                folder(discPath + "/" + item.name, path + "/" + item.name, places.at(next++));
            }
        }
    }

    // Lays out one folder for every writer; returns the places of its subfolders.
    std::vector<image::FolderPlace> layOut(const std::string& discPath,
                                           const std::vector<Entry>& entries,
                                           image::FolderPlace place, bool isRoot) {
        const image::FolderLaidOut& laidOut = m_layout.layOut(entries, place, isRoot);
        m_tally.addFolder(laidOut.sectors);
        m_tally.addFindings(discPath, laidOut);
        m_copies.clear();
        for (const image::FolderLaidOut::RenamedCopy& copy : laidOut.renamedCopies) {
            m_copies.push_back({copy.entry, std::string(copy.name), copy.place});
        }
        return laidOut.subfolders;
    }

    static void addKept(image::KeptFiles& kept, const ListedEntry& item, bool withData) {
        ++kept.count;
        kept.nameBytes += item.name.size();
        kept.longNameExcess += item.name.size() - std::min(item.name.size(), std::size_t{64});
        kept.grafted += item.name.size() > image::longestUnrenamed ? 1 : 0;
        kept.dataSectors +=
            withData ? image::sectorsFor(static_cast<std::uint64_t>(item.status.st_size)) : 0;
    }

    static std::string realPath(const std::string& path) {
        char* real = ::realpath(path.c_str(), nullptr);
        std::string text = real != nullptr ? real : "";
        std::free(real);
        return text;
    }

    // Compared as Brasero compares them: as text, up to a slash.
    static bool isInside(const std::string& path, const std::string& folder) {
        return path.size() > folder.size() && path.starts_with(folder) &&
               path[folder.size()] == '/';
    }

    // Where a link's target names a link, that link's target, kept for the layout.
    std::string_view targetsLinkTarget(const std::string& folder, const std::string& target) {
        const std::string named = target.starts_with('/') ? target : folder + "/" + target;
        std::array<char, 4096> text{};
        const ssize_t length = ::readlink(named.c_str(), text.data(), text.size());
        if (length <= 0) {
            return {};
        }
        return m_linkTargets.emplace_back(text.data(), static_cast<std::size_t>(length));
    }

    // What a link leads to, and whether it is a folder that holds the watched folder or lies
    // inside it.
    void followLink(const std::string& path, Entry& entry) const {
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0) {
            return;
        }
        entry.leadsTo = S_ISREG(target.st_mode)   ? EntryKind::file
                        : S_ISDIR(target.st_mode) ? EntryKind::folder
                                                  : EntryKind::special;
        if (entry.leadsTo == EntryKind::folder) {
            const std::string real = realPath(path);
            entry.loops =
                real == m_realTop || isInside(real, m_realTop) || isInside(m_realTop, real);
            entry.leadsToRoot = real == "/";
        }
    }

    // The writers that are libisofs underneath store a file of several hard links once;
    // genisoimage, as K3b runs it, writes it again at each link.
    void addData(const struct stat& status) {
        const auto bytes = static_cast<std::uint64_t>(status.st_size);
        if (status.st_nlink < 2) {
            m_tally.addFileData(bytes);
            return;
        }
        if (m_linked.insert({status.st_dev, status.st_ino}).second) {
            m_tally.addSharedFileData(bytes);
        }
        m_tally.addRepeatedFileData(bytes);
    }

    image::FolderLayout m_layout;
    image::DiscImageTally m_tally;
    std::set<std::pair<dev_t, ino_t>> m_linked;
    // For the writers that replace links by what they lead to: the files stored in the folders
    // they keep, and the files that links lead to with their bytes.
    std::set<std::pair<dev_t, ino_t>> m_stored;
    std::map<std::pair<dev_t, ino_t>, std::uint64_t> m_targets;
    // The files of several links of which such a writer keeps one, with their bytes.
    std::map<std::pair<dev_t, ino_t>, std::uint64_t> m_keptLinks;
    std::string m_realTop;
    std::deque<std::string> m_linkTargets;
    // The renamed copies of the folder laid out last: which entry, its new name, its place.
    struct Copy {
        std::size_t entry;
        std::string name;
        image::FolderPlace place;
    };
    std::vector<Copy> m_copies;
};

} // namespace

image::DiscImages imageOfTree(const TopFolders& topFolders) {
    return TreeImage().top(topFolders);
}

} // namespace brimline::testkit
