#pragma once

#include "core/image/DiscImage.h"
#include "core/image/ShellPattern.h"
#include "core/image/Writers.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The words every writer's layout shares: a folder's entries as a walk lists them, where a
// folder stands in the Joliet tree, and what one folder adds to the disc.
namespace brimline::image {

enum class EntryKind : std::uint8_t { file, folder, link, device, special };

// What a symbolic link's own status (lstat) gives its Rock Ridge fields that its name and target
// do not: its times, in seconds since the epoch, and its number of hard links. Read only for the
// links whose fields genisoimage may look through astray (genisoimageMayLookAstray).
struct LinkStatus {
    std::int64_t modified = 0;
    std::int64_t accessed = 0;
    std::int64_t changed = 0;
    std::uint64_t links = 1;
};

// One entry of a folder as a walk lists it.
struct Entry {
    std::string_view name; // the bytes of the name
    EntryKind kind = EntryKind::file;
    std::string_view linkTarget;            // for symbolic links
    bool leadsNowhere = false;              // a symbolic link whose target does not exist
    const LinkStatus* linkStatus = nullptr; // for symbolic links with long targets
    // For symbolic links, what the target is (a file, a folder or anything else), and whether it
    // is a folder that holds the watched folder the link is in, or lies inside it.
    EntryKind leadsTo = EntryKind::special;
    // For a link that leads to a file through another link: the target of the link its own
    // target names. A writer that replaces links resolves one link only and adds that link as it
    // is, a link of this target, with no data (Brasero's brasero_io_check_symlink_target).
    std::string_view targetsLinkTarget{};
    bool loops = false;
    bool leadsToRoot = false; // to "/", which Brasero would copy whole, never finishing
    // For a regular file of one link, the bytes of its data; 0 for the others.
    std::uint64_t dataBytes = 0;
};

[[nodiscard]] inline bool isFolder(const Entry& entry) {
    return entry.kind == EntryKind::folder;
}

// Where a folder stands in the Joliet tree: the length its path counts there, and whether the
// tree holds it at all (paths longer than the Joliet limit are left out, with what is below).
// Beside it, what every writer's place shares: the length in bytes of the folder's path on the
// disc, how many levels below the root it is, and whether a name on the way there, below a watched
// folder, begins with a dot.
struct FolderPlace {
    std::uint32_t jolietPath = 1; // the root's
    bool inJoliet = true;
    std::uint32_t pathBytes = 0; // the root's, "" before the names below it
    std::uint8_t depth = 0;
    bool hidden = false;
    // Whether a name on the way there, a watched folder's included, begins with a dot
    // (SelectionRules::leavesOutDotted).
    bool dotted = false;
    // Whether its path on this machine does not match itself as a shell pattern
    // (failsAsPattern), and whether a writer that picks what it takes failed to leave it out
    // for that and takes it whole, with all below it, as it is.
    bool patternPath = false;
    bool takenWhole = false;
    // How many levels below the root it is in the ISO 9660 tree of a writer that moves folders
    // deeper than eight levels to the root (LibisofsRules::allowsDeepPaths): one once moved.
    std::uint8_t isoDepth = 0;
    // For Brasero with long names renamed (SelectionRules::renamesLongNames): the bytes the
    // renaming cuts from the folder's path, those of the nearest folder on the way it renames. A
    // name it grafts below that folder stops it (StopKind::noParent), unless the folder stays
    // (renamedStays): libisofs failed to leave it out where it was (failsAsPattern), so it keeps
    // its name and what is grafted below finds it, and the renamed one beside it is a copy of it
    // as it is. The checksum file lists the folder's files under the renamed one.
    std::uint8_t renamedBytes = 0;
    bool renamedStays = false;
    // For that writer: a name renamed after it, alike, was grafted in its place, or in that of a
    // folder on the way (LibisofsFolder::dropReplacedByRenamed). The writer holds none of it, but
    // its checksum file lists its files.
    bool graftedOver = false;
    // For that writer, where it stands in the Joliet tree below such a folder, whose name is
    // shorter there: how much shorter its Joliet path is, or, where no other writer holds the
    // folder in its Joliet tree, jolietPath is that writer's own (ownJolietPath).
    std::uint8_t jolietCut = 0;
    static constexpr std::uint8_t ownJolietPath = UINT8_MAX;

    // Whether such a writer moved it to the root.
    [[nodiscard]] bool movedToRoot() const { return isoDepth == 1 && depth > 1; }
};

// libisofs matches the paths a program asks it to leave out as shell patterns (fnmatch): a path
// that does not match itself (a backslash, a bracket expression) is added after all. Only a
// bracket or a backslash can keep a name from matching itself.
[[nodiscard]] inline bool failsAsPattern(std::string_view name) {
    // Two scans for one character each (memchr) cost less than one for either of two.
    return (name.find('[') != std::string_view::npos ||
            name.find('\\') != std::string_view::npos) &&
           !matchesItselfAsPattern(name);
}

// Whether a writer that picks what it takes keeps a folder of this place, with what it holds.
[[nodiscard]] inline bool keepsFolder(const SelectionRules& rules, const FolderPlace& place) {
    if (rules.leavesOutDotted) {
        return !place.dotted;
    }
    return place.takenWhole || (!(rules.leavesOutHidden && place.hidden) &&
                                !(rules.deepestFolder != 0 && place.depth >= rules.deepestFolder));
}

// The regular files of one folder that such a writer keeps: how many, the bytes of their names,
// and the sectors of their data where no other link to it stores it.
struct KeptFiles {
    std::uint64_t count = 0;
    std::uint64_t nameBytes = 0;
    // Of those bytes, the ones after the first 64 of each name: Brasero cuts them where it renames
    // long names.
    std::uint64_t longNameExcess = 0;
    // Of those files, the ones Brasero adds by a path of its own (grafts): links it replaces by
    // their targets, and names it renames. Their lines in its checksum file hold the whole names
    // of the folders on the way, where the files it finds in a folder it renamed have its new name.
    std::uint64_t grafted = 0;
    std::uint64_t dataSectors = 0;
    // The data of those of several hard links, for a writer that stores it at each link.
    std::uint64_t linkedSectors = 0;
    std::uint64_t largestBytes = 0; // of all those files
    // The data of the files with names it leaves out, kept where leaving them out fails: those
    // whose own names fail as patterns, and the others.
    std::uint64_t hiddenPatternSectors = 0;
    std::uint64_t hiddenSectors = 0;
};

// What one folder's listing adds to the disc: its directory sectors in both trees (with the
// continuation sectors of long Rock Ridge fields), and the path table bytes of its subfolders.
struct FolderSectors {
    std::uint64_t directorySectors = 0;
    std::uint64_t isoPathTableBytes = 0;
    std::uint64_t jolietPathTableBytes = 0;
    // Of the directory sectors, those of the Joliet tree, and the names longer than 64 bytes that
    // make Brasero ask whether to write that tree (SelectionRules::asksBeforeLongNames).
    std::uint64_t jolietSectors = 0;
    std::uint64_t longNames = 0;
    // The names beginning with a dot that make K3b ask whether to add hidden files, for a writer
    // that leaves them out (SelectionRules::leavesOutDotted).
    std::uint64_t dottedNames = 0;
    // Where the writer moves deep folders to the root (LibisofsRules::allowsDeepPaths): the
    // records the moved folders add to the root after its own, with their continuation bytes,
    // and the root's own lengths, which only the root sets.
    std::uint64_t movedRecords = 0;
    std::uint64_t movedRecordBytes = 0;
    std::uint64_t movedContinuedBytes = 0;
    std::uint64_t rootRecordBytes = 0;
    std::uint64_t rootContinuedBytes = 0;
    // The data of files of one link that a writer counted but then did not write: Brasero grafts
    // a renamed name in the place of a file of that name.
    std::uint64_t droppedDataSectors = 0;

    FolderSectors& operator+=(const FolderSectors& other) {
        directorySectors += other.directorySectors;
        isoPathTableBytes += other.isoPathTableBytes;
        jolietPathTableBytes += other.jolietPathTableBytes;
        jolietSectors += other.jolietSectors;
        longNames += other.longNames;
        dottedNames += other.dottedNames;
        movedRecords += other.movedRecords;
        movedRecordBytes += other.movedRecordBytes;
        movedContinuedBytes += other.movedContinuedBytes;
        rootRecordBytes += other.rootRecordBytes;
        rootContinuedBytes += other.rootContinuedBytes;
        droppedDataSectors += other.droppedDataSectors;
        return *this;
    }
};

// The same for each writer, by its place in the writer table.
using WriterSectors = std::array<FolderSectors, writerCount>;

// The entries of one folder whose names the writer changes, kind by kind: how many, and the
// first of them in the order of their names' bytes.
class NameFindings {
public:
    void clear() { *this = {}; }
    void note(FindingKind kind, std::string_view name);

    [[nodiscard]] bool any() const { return m_any; }
    [[nodiscard]] std::uint64_t count(FindingKind kind) const {
        return m_counts[static_cast<std::size_t>(kind)];
    }
    [[nodiscard]] std::string_view first(FindingKind kind) const {
        return m_first[static_cast<std::size_t>(kind)];
    }

private:
    std::array<std::uint64_t, findingKinds.size()> m_counts{};
    std::array<std::string_view, findingKinds.size()> m_first{};
    bool m_any = false;
};

} // namespace brimline::image
