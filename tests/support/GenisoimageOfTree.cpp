/*
 * Sizes the disc genisoimage would make of the watched folders by feeding its layout one folder at
 * a time. disc merges top-level folders of one name, lays out the root, then calls folder for each
 * merged name. folder lists every source folder that merges into that disc folder, lays the
 * combined listing out, then recurses into its subfolders. All layouts add to one sector total,
 * and the first disc path that stops or hangs the writer is kept, in that depth-first order.
 */
#include "tests/support/GenisoimageOfTree.h"

#include "core/image/GenisoimageFolder.h"
#include "core/image/Iso9660.h"
#include "core/image/Writers.h"
#include "tests/support/ListedFolder.h"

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

using Listed = ListedEntry;

// The entries of one folder in the order it lists them, after those listed before.
void list(const std::string& path, std::vector<Listed>& listed) {
    for (ListedEntry& entry : listFolder(path)) {
        listed.push_back(std::move(entry));
    }
}

// Its totals, taken folders and first stop and hang paths only grow, so genisoimageOfTree builds a
// fresh one for each disc.
class TreeDisc {
public:
    // One folder of the disc, made of the folders on this machine that merge into it.
    void folder(const std::string& discPath, const std::vector<std::string>& sources,
                bool isRoot = false) {
        std::vector<Listed> listed;
        for (const std::string& source : sources) {
            list(source, listed);
        }
        // Laid out before any subfolder, so a stop or hang found here is recorded ahead of any
        // deeper one.
        layOut(discPath, listed, isRoot);
        std::vector<std::string> order;
        std::map<std::string, std::vector<std::string>> subfolders;
        for (const Listed& item : listed) {
            if (item.kind == EntryKind::folder) {
                // With sources A and B both holding a folder x, x is listed twice: its name enters
                // the order once, and the two sourceOf calls give A/x and then B/x, so /x merges
                // both.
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
            // Only the first top folder of a name adds a root entry; later ones of that name only
            // add their paths.
            if (!sources.contains(name)) {
                top.push_back({name, EntryKind::folder, {}, 0});
                order.push_back(name);
            }
            sources[name].push_back(path);
        }
        // With an empty discPath, a stop found at the root is recorded as "/name".
        layOut("", top, true);
        for (const std::string& name : order) {
            folder("/" + name, sources[name]);
        }
        return {image::GenisoimageFolder::imageSectors(image::rulesOf(image::Writer::genisoimage),
                                                       m_folders, m_dataSectors),
                m_stop, m_hang};
    }

private:
    // Where a subfolder of that name lies among the source folders; each source that holds one is
    // merged in turn, so each call takes the next.
    std::string sourceOf(const std::vector<std::string>& sources, const std::string& name) {
        for (const std::string& source : sources) {
            struct stat status {};
            const std::string path = source + "/" + name;
            // lstat, so a link to a folder is never taken as a source; m_taken spans the whole
            // disc, so each path is handed out once, and the throw below comes when no source
            // still holds the named folder.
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
            entries.push_back({item.name, item.kind, item.target, false, item.linkStatusOrNull()});
            if (item.kind == EntryKind::file) {
                // Counted at every listing of a file, so a file listed under two names adds its
                // sectors twice.
                m_dataSectors += image::sectorsFor(static_cast<std::uint64_t>(item.status.st_size));
            }
        }
        m_folders += m_folder.layOut(entries, isRoot);
        // m_folder is read right after each layOut, and only the first path found is kept.
        if (m_stop.empty() && !m_folder.stopsWriter().empty()) {
            m_stop = discPath + "/" + std::string(m_folder.stopsWriter());
        }
        if (m_hang.empty() && !m_folder.hangsWriter().empty()) {
            m_hang = discPath + "/" + std::string(m_folder.hangsWriter());
        }
    }

    image::GenisoimageFolder m_folder;
    image::FolderSectors m_folders;
    std::uint64_t m_dataSectors = 0;
    std::set<std::string> m_taken;
    std::string m_stop;
    std::string m_hang;
};

} // namespace

GenisoimageDisc genisoimageOfTree(const TopFolders& topFolders) {
    return TreeDisc().disc(topFolders);
}

} // namespace brimline::testkit
