#include "core/walk/MergedTopFolder.h"

#include "core/image/FolderLayout.h"
#include "core/image/GenisoimageLinks.h"
#include "core/image/Iso9660.h"
#include "core/walk/FolderListing.h"
#include "core/walk/LinkStatusCalls.h"
#include "core/walk/WalkCalls.h"
#include "core/walk/WalkDescriptor.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace brimline {

namespace {

constexpr std::size_t entriesCapacity = 64 * 1024;

const image::LinkStatus* statusOf(const auto& node) {
    return node.linkStatus.get();
}

} // namespace

void MergedTopFolder::join(const std::string& folder) {
    const WalkDescriptor root = walk::openRootFolder(folder);
    Node read(m_root.name);
    this->read(root.get(), read);
    joinInto(m_root, std::move(read), '/' + m_root.name);
    ++m_joined;
}

// Makes a node of each entry of a folder as its listing gives it; names are copied at once.
class MergedTopFolder::Reader {
public:
    Reader(Node& node, std::size_t source) : m_node(node), m_source(source) {}

    void folder(std::string_view name) { add(name, image::EntryKind::folder); }
    void file(std::string_view name, const walk::FileStatus& status) {
        Node& child = add(name, image::EntryKind::file);
        child.bytes = static_cast<std::uint64_t>(status.st_size);
        child.device = status.st_dev;
        child.inode = status.st_ino;
        child.severalLinks = status.st_nlink > 1;
    }
    void link(walk::FolderHandle folder, std::string_view name) {
        Node& child = add(name, image::EntryKind::link);
        child.target = walk::readLink(folder, name.data());
        if (image::genisoimageMayLookAstray(child.target.size())) {
            if (const auto linkStatus = walk::linkStatus(folder, name.data())) {
                child.linkStatus = std::make_unique<image::LinkStatus>(*linkStatus);
            }
        }
    }
    void other(std::string_view name, bool device) {
        add(name, device ? image::EntryKind::device : image::EntryKind::special);
    }
    void namesMove() {}
    bool endOfRun(std::size_t /*entries*/) { return true; }

private:
    Node& add(std::string_view name, image::EntryKind kind) {
        Node& child = m_node.children.emplace_back(std::string(name), kind);
        child.source = m_source;
        return child;
    }

    Node& m_node;
    std::size_t m_source;
};

void MergedTopFolder::read(walk::FolderHandle folder, Node& node) const {
    // The buffer goes before the subfolders are read: only the descriptors follow the depth.
    auto buffer = std::make_unique_for_overwrite<char[]>(entriesCapacity);
    Reader reader(node, m_joined);
    walk::listFolder(folder, buffer.get(), entriesCapacity, reader);
    buffer.reset();
    for (Node& child : node.children) {
        if (child.kind == image::EntryKind::folder) {
            const WalkDescriptor subfolder = walk::openSubfolder(folder, child.name.c_str());
            if (subfolder.isOpen()) {
                read(subfolder.get(), child);
            }
        }
    }
}

void MergedTopFolder::joinInto(Node& into, Node&& from, const std::string& path) {
    std::unordered_map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < into.children.size(); ++i) {
        byName.emplace(into.children[i].name, i);
    }
    for (Node& child : from.children) {
        const auto found = byName.find(child.name);
        if (found == byName.end()) {
            byName.emplace(child.name, into.children.size());
            into.children.push_back(std::move(child));
            continue;
        }
        Node& there = into.children[found->second];
        const bool folderThere = there.kind == image::EntryKind::folder;
        const bool folderHere = child.kind == image::EntryKind::folder;
        if (folderThere && folderHere) {
            joinInto(there, std::move(child), path + '/' + child.name);
        } else if (folderThere) {
            m_clashes.emplace_back(image::Clash::entryWhereFolderIs, path + '/' + child.name);
        } else if (folderHere) {
            // genisoimage's insert_file_entry (tree.c) takes the entry of the name for the folder
            // found again and scans the folder below it: find_or_create_directory makes a
            // directory of the entry, a file's record with no folder's flag. The folder is laid
            // out and written with all below it, but generate_path_tables lists it where the
            // size of the path tables, added up from the records, left it out.
            m_clashes.emplace_back(image::Clash::folderWhereEntryIs, path + '/' + child.name);
            auto kept = std::make_unique<Node>(std::move(there));
            there = std::move(child);
            there.keptRecord = std::move(kept);
        } else {
            m_clashes.emplace_back(image::Clash::twoEntries, path + '/' + child.name);
            there = std::move(child);
        }
    }
}

image::DiscImageTally MergedTopFolder::layOut(image::FolderPlace place,
                                              const std::vector<bool>& dataElsewhere) const {
    image::DiscImageTally tally;
    tally.addClashes(m_clashes);
    std::set<std::pair<walk::DeviceNumber, walk::InodeNumber>> stored;
    layOutFolder(m_root, place, '/' + m_root.name, dataElsewhere, tally, stored);
    return tally;
}

// The folder's own records, and those a writer that writes a folder beside an entry of its
// name keeps.
void MergedTopFolder::layOutFolderOf(const Node& folder, image::FolderPlace place,
                                     std::vector<image::FolderPlace>& places,
                                     image::DiscImageTally& tally, const std::string& path) {
    std::vector<image::Entry> entries;
    std::vector<image::Entry> keptRecords;
    bool kept = false;
    for (const Node& child : folder.children) {
        entries.push_back({child.name, child.kind, child.target, false, statusOf(child)});
        const Node& record = child.keptRecord ? *child.keptRecord : child;
        keptRecords.push_back({record.name, record.kind, record.target, false, statusOf(record)});
        kept = kept || child.keptRecord;
    }
    image::FolderLayout layout;
    const image::FolderLaidOut& laidOut = layout.layOut(
        entries, place, false, kept ? std::span(keptRecords) : std::span<image::Entry>());
    tally.addFolder(laidOut.sectors);
    tally.addFindings(path, laidOut);
    places = laidOut.subfolders;
}

void MergedTopFolder::layOutFolder(
    const Node& folder, image::FolderPlace place, const std::string& path,
    const std::vector<bool>& dataElsewhere, image::DiscImageTally& tally,
    std::set<std::pair<walk::DeviceNumber, walk::InodeNumber>>& stored) const {
    // A writer that leaves out names beginning with a dot stores the others at each link.
    image::KeptFiles visible;
    const auto keepVisible = [&visible](const Node& file) {
        if (!file.name.starts_with('.')) {
            visible.linkedSectors += image::sectorsFor(file.bytes);
            visible.largestBytes = std::max(visible.largestBytes, file.bytes);
        }
    };
    for (const Node& child : folder.children) {
        // The writer stores a file reached twice, as one folder inside another, once.
        const bool elsewhere = child.severalLinks ||
                               (child.source < dataElsewhere.size() && dataElsewhere[child.source]);
        if (child.keptRecord && child.keptRecord->kind == image::EntryKind::file) {
            // Stored only by a writer that keeps the record.
            tally.addRepeatedFileData(child.keptRecord->bytes);
            keepVisible(*child.keptRecord);
        }
        if (child.kind != image::EntryKind::file) {
            continue;
        }
        keepVisible(child);
        if (!elsewhere && stored.insert({child.device, child.inode}).second) {
            tally.addFileData(child.bytes);
        } else {
            tally.addRepeatedFileData(child.bytes);
        }
    }
    tally.addKeptFiles(visible, place);
    std::vector<image::FolderPlace> places;
    layOutFolderOf(folder, place, places, tally, path);
    std::size_t next = 0;
    for (const Node& child : folder.children) {
        if (child.kind == image::EntryKind::folder) {
            layOutFolder(child, places.at(next++), path + '/' + child.name, dataElsewhere, tally,
                         stored);
        }
    }
}

} // namespace brimline
