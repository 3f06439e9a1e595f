#include "tests/support/ImageOfTree.h"

#include "core/image/DiscImageTally.h"
#include "core/image/ImageFolder.h"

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

struct Listed {
    std::string name;
    EntryKind kind;
    std::string target;
    bool leadsNowhere;
    struct stat status;
};

class TreeImage {
public:
    void folder(const std::string& path, image::FolderPlace place) {
        std::vector<Listed> listed = list(path);
        std::vector<Entry> entries;
        for (const Listed& item : listed) {
            entries.push_back({item.name, item.kind, item.target, item.leadsNowhere});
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
    static std::vector<Listed> list(const std::string& path) {
        std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
        if (!folder) {
            throw std::runtime_error("cannot list " + path);
        }
        std::vector<Listed> listed;
        while (const dirent* entry = ::readdir(folder.get())) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            Listed item{name, EntryKind::special, {}, false, {}};
            const std::string full = path + "/" + name;
            if (::lstat(full.c_str(), &item.status) != 0) {
                throw std::runtime_error("cannot examine " + full);
            }
            const mode_t mode = item.status.st_mode;
            if (S_ISREG(mode)) {
                item.kind = EntryKind::file;
            } else if (S_ISDIR(mode)) {
                item.kind = EntryKind::folder;
            } else if (S_ISLNK(mode)) {
                item.kind = EntryKind::link;
                std::array<char, 4096> target{};
                const ssize_t length = ::readlink(full.c_str(), target.data(), target.size());
                item.target.assign(target.data(), static_cast<std::size_t>(length));
                struct stat followed {};
                item.leadsNowhere = ::stat(full.c_str(), &followed) != 0;
            } else if (S_ISBLK(mode) || S_ISCHR(mode)) {
                item.kind = EntryKind::device;
            }
            listed.push_back(std::move(item));
        }
        return listed;
    }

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
