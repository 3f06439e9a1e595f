#include "tests/support/ImageOfTree.h"

#include "core/image/DiscImageTally.h"
#include "core/image/ImageFolder.h"
#include "tests/support/ListedFolder.h"

#include <array>
#include <dirent.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimline::testkit {

namespace {

using image::Entry;
using image::EntryKind;

using Listed = ListedEntry;

class TreeImage {
public:
    void folder(const std::string& path, image::FolderPlace place) {
        std::vector<Listed> listed = list(path);
        std::vector<Entry> entries;
        for (const Listed& item : listed) {
            entries.push_back(
                {item.name, item.kind, item.target, item.leadsNowhere, item.linkStatusOrNull()});
            if (item.kind == EntryKind::file && isFirstLink(item.status)) {
                m_tally.addFileData(static_cast<std::uint64_t>(item.status.st_size));
            }
        }
        std::vector<image::FolderPlace> places;
        m_tally.addFolder(m_folder.layOut(entries, place, false, places));
        std::size_t next = 0;
        for (const Listed& item : listed) {
            if (item.kind == EntryKind::folder) {
                folder(path + "/" + item.name, places.at(next++));
            }
        }
    }

    std::uint64_t top(const std::vector<std::pair<std::string, std::string>>& topFolders,
                      image::Writer writer) {
        std::vector<Entry> entries;
        for (const auto& [name, path] : topFolders) {
            entries.push_back({name, EntryKind::folder, {}});
        }
        std::vector<image::FolderPlace> places;
        m_tally.addFolder(m_folder.layOut(entries, {}, true, places));
        for (std::size_t i = 0; i < topFolders.size(); ++i) {
            folder(topFolders[i].second, places.at(i));
        }
        return m_tally.sectors(writer);
    }

private:
    static std::vector<Listed> list(const std::string& path) { return listFolder(path); }

    bool isFirstLink(const struct stat& status) {
        return status.st_nlink < 2 || m_linked.insert({status.st_dev, status.st_ino}).second;
    }

    image::ImageFolder m_folder;
    image::DiscImageTally m_tally;
    std::set<std::pair<dev_t, ino_t>> m_linked;
};

} // namespace

std::uint64_t imageOfTree(const std::vector<std::pair<std::string, std::string>>& topFolders,
                          image::Writer writer) {
    return TreeImage().top(topFolders, writer);
}

} // namespace brimline::testkit
