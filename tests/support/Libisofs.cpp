#include "tests/support/Libisofs.h"

#include "tests/support/ListedFolder.h"
#include "tests/support/ProcessTools.h"

#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>

// Without libburn, libisofs declares the burn source it hands out itself.
#define LIBISOFS_WITHOUT_LIBBURN yes
#include <libisofs/libisofs.h>

namespace brimline::testkit {

void checkLibisofs(int result, const std::string& what) {
    if (result < 0) {
        throw std::runtime_error("libisofs: " + what + ": " + iso_error_to_msg(result));
    }
}

std::uint64_t imageSectors(Iso_Image* image, iso_write_opts* options, bool joliet, bool deepPaths) {
    checkLibisofs(iso_write_opts_set_rockridge(options, 1), "Rock Ridge");
    checkLibisofs(iso_write_opts_set_joliet(options, joliet ? 1 : 0), "Joliet");
    checkLibisofs(iso_write_opts_set_allow_deep_paths(options, deepPaths ? 1 : 0), "deep paths");
    burn_source* source = nullptr;
    checkLibisofs(iso_image_create_burn_source(image, options, &source), "making the image");
    const off_t bytes = source->get_size(source);
    source->cancel(source);
    source->free_data(source);
    std::free(source);
    return static_cast<std::uint64_t>(bytes) / 2048;
}

std::uint64_t sectorsInChild(const std::function<std::uint64_t()>& sectors) {
    constexpr std::string_view told = "sectors ";
    constexpr std::string_view refused = "refused ";
    constexpr std::string_view crashes = "crashes ";
    const std::string answer = runInChild([&]() -> std::string {
        try {
            return std::string(told) + std::to_string(sectors());
        } catch (const WriterCrashed& crash) {
            return std::string(crashes) + crash.what();
        } catch (const std::runtime_error& error) {
            return std::string(refused) + error.what();
        }
    });
    if (answer.starts_with(told)) {
        return std::stoull(answer.substr(told.size()));
    }
    if (answer.starts_with(refused)) {
        throw std::runtime_error(answer.substr(refused.size()));
    }
    if (answer.starts_with(crashes)) {
        throw WriterCrashed(answer.substr(crashes.size()));
    }
    if (answer.starts_with("child: killed") || answer.starts_with("child: ended")) {
        throw WriterCrashed("libisofs crashed: " + answer);
    }
    throw std::logic_error("libisofs in a child process: " + answer);
}

void startLibisofs() {
    static std::once_flag started;
    std::call_once(started, [] {
        checkLibisofs(iso_init(), "iso_init");
        // Its warnings about names cut short would only clutter the test's output.
        checkLibisofs(iso_set_msgs_severities(const_cast<char*>("NEVER"),
                                              const_cast<char*>("NEVER"),
                                              const_cast<char*>("libisofs")),
                      "iso_set_msgs_severities");
    });
}

namespace {

// Adds what a folder holds, entry by entry, as Xfburn does: an entry whose stat fails (a link
// that leads nowhere) is left out, and so are fifos and sockets; links are kept as links. A link
// whose target libisofs refuses (too long, or with a component too long) is left out too:
// Xfburn lists the error and goes on.
void addFolder(IsoImage* disc, IsoDir* parent, const std::string& path) {
    for (const ListedEntry& entry : listFolder(path)) {
        if (entry.leadsNowhere || entry.kind == image::EntryKind::special) {
            continue;
        }
        const std::string child = path + "/" + entry.name;
        IsoNode* node = nullptr;
        const int added = iso_tree_add_node(disc, parent, child.c_str(), &node);
        const bool refusedTarget = added == static_cast<int>(ISO_RR_PATH_TOO_LONG) ||
                                   added == static_cast<int>(ISO_RR_NAME_TOO_LONG);
        if (refusedTarget && entry.kind == image::EntryKind::link) {
            continue;
        }
        checkLibisofs(added, "adding " + child);
        if (entry.kind == image::EntryKind::folder) {
            addFolder(disc, reinterpret_cast<IsoDir*>(node), child);
        }
    }
}

std::uint64_t sectorsAsXfburnAdds(const TopFolders& topFolders) {
    startLibisofs();
    IsoImage* made = nullptr;
    checkLibisofs(iso_image_new("DATA", &made), "iso_image_new");
    const std::unique_ptr<IsoImage, void (*)(IsoImage*)> image(made, iso_image_unref);
    IsoDir* root = iso_image_get_root(image.get());
    std::set<std::string> added;
    for (const auto& [name, path] : topFolders) {
        // Xfburn refuses a folder whose name one added before it has (file_exists_on_same_level
        // in its data composition).
        if (!added.insert(name).second) {
            continue;
        }
        IsoNode* top = nullptr;
        checkLibisofs(iso_tree_add_node(image.get(), root, path.c_str(), &top), "adding " + path);
        if (name != iso_node_get_name(top)) {
            checkLibisofs(iso_node_set_name(top, name.c_str()), "naming " + path);
        }
        addFolder(image.get(), reinterpret_cast<IsoDir*>(top), path);
    }
    IsoWriteOpts* options = nullptr;
    checkLibisofs(iso_write_opts_new(&options, 0), "iso_write_opts_new");
    const std::unique_ptr<IsoWriteOpts, void (*)(IsoWriteOpts*)> owned(options,
                                                                       iso_write_opts_free);
    checkLibisofs(iso_write_opts_set_iso_level(options, 3), "iso level");
    return imageSectors(image.get(), options, true, true);
}

} // namespace

std::uint64_t libisofsSectors(const TopFolders& topFolders) {
    return sectorsInChild([&] { return sectorsAsXfburnAdds(topFolders); });
}

} // namespace brimline::testkit
