#include "tests/support/Brasero.h"

#include "tests/support/Libisofs.h"
#include "tests/support/ListedFolder.h"
#include "tests/support/TemporaryTree.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#define LIBISOFS_WITHOUT_LIBBURN yes
#include <libisofs/libisofs.h>

namespace brimline::testkit {

namespace {

// Brasero's data project asks before it adds a folder whose parent is five levels below the
// root (brasero_data_project_is_deep); the question closed, the folder stays out.
constexpr int deepFolder = 6;
constexpr std::uint64_t twoGibibytes = std::uint64_t{2} << 30U;

std::string realPath(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : std::string();
}

// Whether `path` lies inside `folder` (brasero_data_vfs_directory_check_symlink_loop compares
// the strings up to a separator).
bool strictlyInside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// The path a link's own target names, as GIO resolves it against the link's folder: "." and ".."
// taken away by the text.
std::string targetOfOneLink(const std::string& link) {
    std::array<char, 4096> text{};
    const ssize_t length = ::readlink(link.c_str(), text.data(), text.size());
    if (length <= 0) {
        throw std::runtime_error("cannot read the link " + link);
    }
    const std::string target(text.data(), static_cast<std::size_t>(length));
    const std::string joined =
        target.starts_with('/') ? target : link.substr(0, link.rfind('/') + 1) + target;
    std::vector<std::string> parts;
    for (std::size_t from = 0; from <= joined.size();) {
        const std::size_t slash = std::min(joined.find('/', from), joined.size());
        const std::string part = joined.substr(from, slash - from);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        from = slash + 1;
    }
    std::string path;
    for (const std::string& part : parts) {
        path += '/' + part;
    }
    return path.empty() ? "/" : path;
}

// A node the project hands the burner: where it goes on the disc (a folder's path ends in a
// slash) and what it is on this machine.
struct Graft {
    std::string discPath;
    std::string localPath;
    bool folder = false;
};

// brasero_track_data_mangle_joliet_name: the last name of a graft's path cut to 64 bytes, an
// extension of two to four bytes with its dot kept at the end; the second path cut alike and the
// next get their number before the extension. `cut` counts the paths cut so far.
std::string mangledPath(const std::string& path, std::map<std::string, int>& cut) {
    const bool slash = path.ends_with('/');
    const std::string whole = slash ? path.substr(0, path.size() - 1) : path;
    const std::size_t start = whole.rfind('/');
    const std::size_t end = whole.size() - 1;
    if (end - start <= 64) {
        return path;
    }
    std::size_t dot = std::string::npos;
    for (std::size_t at = end; at-- > start + 1;) {
        if (whole[at] == '.') {
            dot = at;
            break;
        }
    }
    const std::size_t dotLength = dot == std::string::npos ? 0 : end - dot + 1;
    const bool keepsExtension = dotLength > 1 && dotLength < 5;
    std::string name = whole.substr(start + 1, 64);
    if (keepsExtension) {
        name.replace(64 - dotLength, dotLength, whole.substr(dot));
    }
    const std::string key = whole.substr(0, start + 1) + name;
    const int number = ++cut[key];
    if (number > 1) {
        const std::string numeral = std::to_string(number);
        const std::size_t from = 64 - numeral.size() - (keepsExtension ? dotLength : 0);
        name = whole.substr(start + 1, from) + numeral + (keepsExtension ? whole.substr(dot) : "");
    }
    return whole.substr(0, start + 1) + name + (slash ? "/" : "");
}

// The project as Brasero's data VFS builds it from the dropped folders, with its default filters.
// Where its question on long names is answered "Rename", each node of a name longer than 64 bytes
// is excluded where it is and grafted at its own path (_foreach_joliet_incompatible_make_list_cb),
// and every graft's path is mangled (brasero_track_data_get_grafts).
class Project {
public:
    explicit Project(bool renames) : m_renames(renames) {}

    void addTopFolder(const std::string& name, const std::string& path) {
        m_grafts.push_back({'/' + name + '/', path, true});
        m_top = realPath(path);
        noteName(name);
        explore(path, '/' + name, 1, {});
    }

    // The grafts as the plugins get them: those of the long names first, in the order the
    // project added them, then the others; with long names renamed, their paths mangled.
    void renameLongNames() {
        std::vector<Graft> grafts = m_longNameGrafts;
        grafts.insert(grafts.end(), m_grafts.begin(), m_grafts.end());
        std::map<std::string, int> cut;
        for (Graft& graft : grafts) {
            graft.discPath = mangledPath(graft.discPath, cut);
        }
        m_grafts = grafts;
    }

    void addChecksumFile(const std::string& file) {
        std::ofstream out(file, std::ios::binary);
        for (const Graft& graft : std::vector<Graft>(m_grafts)) {
            if (graft.folder) {
                checksumFolder(graft.localPath, graft.discPath, out);
            } else {
                checksumLine(graft.discPath, out);
            }
        }
        m_grafts.push_back({"/.checksum.md5", file, false});
    }

    [[nodiscard]] const std::vector<Graft>& grafts() const { return m_grafts; }
    [[nodiscard]] const std::set<std::string>& excluded() const { return m_excluded; }
    [[nodiscard]] bool hasLargeFile() const { return m_largeFile; }
    // brasero_data_project_is_joliet_compliant: no node's name is longer than 64 bytes.
    [[nodiscard]] bool jolietCompliant() const { return !m_longName; }

private:
    void explore(const std::string& local, const std::string& disc, int depth,
                 const std::vector<std::string>& chain) {
        for (const ListedEntry& entry : listFolder(local)) {
            const std::string path = local + '/' + entry.name;
            const std::string onDisc = disc + '/' + entry.name;
            if (entry.kind != image::EntryKind::link && !entry.name.starts_with('.') &&
                entry.kind != image::EntryKind::special &&
                !(entry.kind == image::EntryKind::folder && depth + 1 >= deepFolder)) {
                noteName(entry.name);
                if (m_renames && entry.name.size() > 64) {
                    const bool folder = entry.kind == image::EntryKind::folder;
                    m_longNameGrafts.push_back({folder ? onDisc + '/' : onDisc, path, folder});
                    m_excluded.insert(path);
                }
            }
            if (entry.kind == image::EntryKind::link && entry.leadsNowhere) {
                m_excluded.insert(path); // BRASERO_FILTER_BROKEN_SYM
            } else if (entry.name.starts_with('.')) {
                m_excluded.insert(path); // BRASERO_FILTER_HIDDEN
            } else if (entry.kind == image::EntryKind::link) {
                exploreLink(path, onDisc, depth, chain);
            } else if (entry.kind == image::EntryKind::folder) {
                if (depth + 1 >= deepFolder) {
                    m_excluded.insert(path);
                } else {
                    explore(path, onDisc, depth + 1, chain);
                }
            } else if (entry.kind == image::EntryKind::file) {
                m_largeFile =
                    m_largeFile || static_cast<std::uint64_t>(entry.status.st_size) > twoGibibytes;
            }
        }
    }

    // With "replace-sym" set, the project follows a link: its node is the target, grafted in
    // the link's place, unless the target is a folder holding the watched folder or inside it.
    void exploreLink(const std::string& path, const std::string& onDisc, int depth,
                     std::vector<std::string> chain) {
        const std::string target = realPath(path);
        struct stat status {};
        if (::stat(target.c_str(), &status) != 0) {
            m_excluded.insert(path);
            return;
        }
        m_excluded.insert(path);
        if (S_ISDIR(status.st_mode)) {
            if (target == "/") {
                // The whole file system, /proc and this tree's own copy included.
                throw std::runtime_error("Brasero never finishes copying " + path);
            }
            // A folder copied on the way here, or one holding it or inside it, would be copied
            // again and again: it is dropped as a loop too.
            const bool copiedOnTheWay =
                std::any_of(chain.begin(), chain.end(), [&](const std::string& copied) {
                    return target == copied || strictlyInside(target, copied) ||
                           strictlyInside(copied, target);
                });
            if (target == m_top || strictlyInside(target, m_top) || strictlyInside(m_top, target) ||
                copiedOnTheWay || depth + 1 >= deepFolder) {
                return;
            }
            chain.push_back(target);
            m_grafts.push_back({onDisc + '/', target, true});
            noteName(onDisc.substr(onDisc.rfind('/') + 1));
            explore(target, onDisc, depth + 1, chain);
        } else if (S_ISREG(status.st_mode)) {
            // The node is the path the link's own target names (brasero_io_check_symlink_target
            // resolves one link): where that is a link too, libisofs adds it as a link.
            m_grafts.push_back({onDisc, targetOfOneLink(path), false});
            noteName(onDisc.substr(onDisc.rfind('/') + 1));
        }
    }

    // brasero_checksum_files_explore_directory: each regular file not excluded, links followed.
    void checksumFolder(const std::string& local, const std::string& disc, std::ofstream& out) {
        for (const ListedEntry& entry : listFolder(local)) {
            const std::string path = local + '/' + entry.name;
            if (m_excluded.contains(path)) {
                continue;
            }
            std::string onDisc = disc;
            if (!onDisc.ends_with('/')) {
                onDisc += '/';
            }
            onDisc += entry.name;
            struct stat status {};
            if (::stat(path.c_str(), &status) != 0) {
                continue;
            }
            if (S_ISDIR(status.st_mode)) {
                checksumFolder(path, onDisc, out);
            } else if (S_ISREG(status.st_mode)) {
                checksumLine(onDisc, out);
            }
        }
    }

    // The file's MD5 in hex, two spaces, its path less the first slash, a newline: only the
    // length matters here.
    static void checksumLine(const std::string& discPath, std::ofstream& out) {
        out << std::string(32, '0') << "  " << discPath.substr(1) << '\n';
    }

    void noteName(const std::string& name) { m_longName = m_longName || name.size() > 64; }

    bool m_renames;
    std::vector<Graft> m_grafts;
    std::vector<Graft> m_longNameGrafts;
    bool m_longName = false;
    std::set<std::string> m_excluded;
    std::string m_top;
    bool m_largeFile = false;
};

std::string parentOf(const std::string& discPath) {
    std::string path = discPath;
    if (path.ends_with('/')) {
        path.pop_back();
    }
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& discPath) {
    std::string path = discPath;
    if (path.ends_with('/')) {
        path.pop_back();
    }
    return path.substr(path.rfind('/') + 1);
}

// The link that libisofs was about to add through an uninitialised pointer, if any.
std::string unmakeableLink;

// libisofs 1.5.4 adds a symbolic link whose target (shorter than the 1024 bytes it reads) holds
// a name longer than 255 bytes through an uninitialised pointer: default_create_node fills in
// the link that iso_node_new_symlink refused to make. What that write hits depends on what the
// stack held, so a run may crash there, corrupt the heap for later or go on; Brasero 3.12.3
// aborts on its heap ("unaligned tcache chunk detected", "double free or corruption") before it
// has written the image. Brasero adds such a link only where leaving it out fails as a pattern
// (a link that leads nowhere below a name with a backslash or a bracket). Told before libisofs
// makes the node; stops the folder's filling, and the oracle tells a crash every time.
int noteUnmakeableLink(IsoImage* /*image*/, IsoFileSource* source) {
    struct stat status {};
    std::array<char, 1024> target{};
    if (iso_file_source_lstat(source, &status) < 0 || !S_ISLNK(status.st_mode) ||
        iso_file_source_readlink(source, target.data(), target.size()) < 0) {
        return 1;
    }
    const std::string text(target.data());
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t slash = std::min(text.find('/', from), text.size());
        if (slash - from > 255) {
            const std::unique_ptr<char, decltype(&std::free)> path(iso_file_source_get_path(source),
                                                                   &std::free);
            unmakeableLink = path ? path.get() : "";
            return -1;
        }
        from = slash + 1;
    }
    return 1;
}

// brasero_libisofs_create_volume_thread: each graft under its parent, a sibling of its name
// removed first, a folder made and filled with iso_tree_add_dir_rec.
void addGraft(IsoImage* disc, const Graft& graft) {
    IsoNode* parent = nullptr;
    iso_tree_path_to_node(disc, parentOf(graft.discPath).c_str(), &parent);
    if (parent == nullptr) {
        throw std::runtime_error("no parent for " + graft.discPath);
    }
    const std::string name = nameOf(graft.discPath);
    IsoDirIter* siblings = nullptr;
    iso_dir_get_children(reinterpret_cast<IsoDir*>(parent), &siblings);
    IsoNode* sibling = nullptr;
    while (iso_dir_iter_next(siblings, &sibling) == 1) {
        if (name == iso_node_get_name(sibling)) {
            iso_dir_iter_remove(siblings);
        }
    }
    iso_dir_iter_free(siblings);
    if (graft.folder) {
        IsoDir* folder = nullptr;
        checkLibisofs(
            iso_tree_add_new_dir(reinterpret_cast<IsoDir*>(parent), name.c_str(), &folder),
            "making " + graft.discPath);
        const int filled = iso_tree_add_dir_rec(disc, folder, graft.localPath.c_str());
        if (!unmakeableLink.empty()) {
            throw WriterCrashed("libisofs adds the link " + unmakeableLink +
                                ", whose target holds a name longer than 255 bytes, through an "
                                "uninitialised pointer");
        }
        checkLibisofs(filled, "filling " + graft.discPath);
        return;
    }
    IsoNode* node = nullptr;
    checkLibisofs(iso_tree_add_new_node(disc, reinterpret_cast<IsoDir*>(parent), name.c_str(),
                                        graft.localPath.c_str(), &node),
                  "adding " + graft.discPath);
}

} // namespace

namespace {

std::uint64_t sectorsOfProject(const TopFolders& topFolders, bool renames,
                               const std::string& checksumFile) {
    startLibisofs();
    Project project(renames);
    std::set<std::string> names;
    for (const auto& [name, path] : topFolders) {
        // The question whether to replace the folder of that name added before, closed, keeps it.
        if (names.insert(name).second) {
            project.addTopFolder(name, path);
        }
    }
    if (renames) {
        project.renameLongNames();
    }
    project.addChecksumFile(checksumFile);
    IsoImage* made = nullptr;
    checkLibisofs(iso_image_new("DATA", &made), "iso_image_new");
    const std::unique_ptr<IsoImage, void (*)(IsoImage*)> image(made, iso_image_unref);
    unmakeableLink.clear();
    iso_tree_set_report_callback(image.get(), noteUnmakeableLink);
    IsoWriteOpts* options = nullptr;
    checkLibisofs(iso_write_opts_new(&options, 2), "iso_write_opts_new");
    const std::unique_ptr<IsoWriteOpts, void (*)(IsoWriteOpts*)> owned(options,
                                                                       iso_write_opts_free);
    iso_write_opts_set_relaxed_vol_atts(options, 1);
    std::vector<Graft> grafts = project.grafts();
    // brasero_libisofs_sort_graft_points: a parent's path is shorter than its children's.
    std::stable_sort(grafts.begin(), grafts.end(), [](const Graft& a, const Graft& b) {
        return a.discPath.size() < b.discPath.size();
    });
    for (const std::string& excluded : project.excluded()) {
        checkLibisofs(iso_tree_add_exclude(image.get(), excluded.c_str()), "excluding " + excluded);
    }
    for (const Graft& graft : grafts) {
        addGraft(image.get(), graft);
    }
    checkLibisofs(iso_write_opts_set_iso_level(options, project.hasLargeFile() ? 3 : 2),
                  "iso level");
    return imageSectors(image.get(), options, renames || project.jolietCompliant(), false);
}

// Computed in a child process, which libisofs may crash; the checksum file's folder belongs to
// this process, so that a crash leaves none behind.
std::uint64_t sectorsOfProjectInChild(const TopFolders& topFolders, bool renames) {
    const TemporaryTree checksums;
    return sectorsInChild(
        [&] { return sectorsOfProject(topFolders, renames, checksums.path("checksum.md5")); });
}

} // namespace

std::uint64_t braseroSectors(const TopFolders& topFolders) {
    return sectorsOfProjectInChild(topFolders, false);
}

std::uint64_t braseroRenamedSectors(const TopFolders& topFolders) {
    return sectorsOfProjectInChild(topFolders, true);
}

} // namespace brimline::testkit
