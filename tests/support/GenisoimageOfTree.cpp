#include "tests/support/GenisoimageOfTree.h"

#include "core/image/GenisoimageFolder.h"
#include "core/image/GenisoimageTally.h"

#include <array>
#include <dirent.h>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brimline::testkit {

namespace {

using image::Entry;
using image::EntryKind;

struct Listed {
    std::string name;
    EntryKind kind = EntryKind::special;
    std::string target;
    std::uint64_t bytes = 0;
};

EntryKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return EntryKind::file;
    }
    if (S_ISDIR(mode)) {
        return EntryKind::folder;
    }
    if (S_ISLNK(mode)) {
        return EntryKind::link;
    }
    return S_ISBLK(mode) || S_ISCHR(mode) ? EntryKind::device : EntryKind::special;
}

// The entries of one folder in the order it lists them.
void list(const std::string& path, std::vector<Listed>& listed) {
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
    if (!folder) {
        throw std::runtime_error("cannot list " + path);
    }
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string full = path + "/" + name;
        struct stat status {};
        if (::lstat(full.c_str(), &status) != 0) {
            throw std::runtime_error("cannot examine " + full);
        }
        Listed item{name, kindOf(status.st_mode), {}, static_cast<std::uint64_t>(status.st_size)};
        if (item.kind == EntryKind::link) {
            std::array<char, 4096> target{};
            const ssize_t length = ::readlink(full.c_str(), target.data(), target.size());
            item.target.assign(target.data(), static_cast<std::size_t>(length));
        }
        listed.push_back(std::move(item));
    }
}

class TreeDisc {
public:
    // One folder of the disc, made of the folders on this machine that merge into it.
    void folder(const std::string& discPath, const std::vector<std::string>& sources,
                bool isRoot = false) {
        std::vector<Listed> listed;
        for (const std::string& source : sources) {
            list(source, listed);
        }
        layOut(discPath, listed, isRoot);
        std::vector<std::string> order;
        std::map<std::string, std::vector<std::string>> subfolders;
        for (const Listed& item : listed) {
            if (item.kind == EntryKind::folder) {
                if (!subfolders.contains(item.name)) {
                    order.push_back(item.name);
                }
                subfolders[item.name].push_back(sourceOf(sources, item.name));
            }
        }
        for (const std::string& name : order) {
            folder(discPath + "/" + name, subfolders[name]);
        }
    }

    GenisoimageDisc disc(const TopFolders& topFolders) {
        std::vector<Listed> top;
        std::map<std::string, std::vector<std::string>> sources;
        std::vector<std::string> order;
        for (const auto& [name, path] : topFolders) {
            if (!sources.contains(name)) {
                top.push_back({name, EntryKind::folder, {}, 0});
                order.push_back(name);
            }
            sources[name].push_back(path);
        }
        layOut("", top, true);
        for (const std::string& name : order) {
            folder("/" + name, sources[name]);
        }
        return {m_tally.sectors(), m_stop};
    }

private:
    // Where a subfolder of that name lies among the source folders; each source that holds one is
    // merged in turn, so each call takes the next.
    std::string sourceOf(const std::vector<std::string>& sources, const std::string& name) {
        for (const std::string& source : sources) {
            struct stat status {};
            const std::string path = source + "/" + name;
            if (::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
                m_taken.insert(path).second) {
                return path;
            }
        }
        throw std::runtime_error("no folder " + name);
    }

    void layOut(const std::string& discPath, const std::vector<Listed>& listed, bool isRoot) {
        std::vector<Entry> entries;
        std::vector<std::string> seenFolders;
        for (const Listed& item : listed) {
            if (item.kind == EntryKind::folder) {
                // Folders of one name are merged into one entry.
                bool seen = false;
                for (const std::string& name : seenFolders) {
                    seen = seen || name == item.name;
                }
                if (seen) {
                    continue;
                }
                seenFolders.push_back(item.name);
            }
            entries.push_back({item.name, item.kind, item.target});
            if (item.kind == EntryKind::file) {
                m_tally.addFileData(item.bytes);
            }
        }
        m_tally.addFolder(m_folder.layOut(entries, isRoot));
        if (m_stop.empty() && !m_folder.stopsWriter().empty()) {
            m_stop = discPath + "/" + std::string(m_folder.stopsWriter());
        }
    }

    image::GenisoimageFolder m_folder;
    image::GenisoimageTally m_tally;
    std::set<std::string> m_taken;
    std::string m_stop;
};

} // namespace

GenisoimageDisc genisoimageOfTree(const TopFolders& topFolders) {
    return TreeDisc().disc(topFolders);
}

} // namespace brimline::testkit
