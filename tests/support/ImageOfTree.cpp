#include "tests/support/ImageOfTree.h"

#include "core/image/DiscImageTally.h"
#include "core/image/FolderLayout.h"
#include "tests/support/ListedFolder.h"

#include <set>
#include <string>
#include <sys/stat.h>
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
            folder("/" + topFolders[i].first, topFolders[i].second, places.at(i));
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
        for (const ListedEntry& item : listed) {
            entries.push_back(
                {item.name, item.kind, item.target, item.leadsNowhere, item.linkStatusOrNull()});
            if (item.kind == EntryKind::file) {
                addData(item.status);
            }
        }
        const std::vector<image::FolderPlace> places = layOut(discPath, entries, place, false);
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
        return laidOut.subfolders;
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
};

} // namespace

image::DiscImages imageOfTree(const TopFolders& topFolders) {
    return TreeImage().top(topFolders);
}

} // namespace brimline::testkit
