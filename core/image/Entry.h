#pragma once

#include "core/image/DiscImage.h"
#include "core/image/Writers.h"

#include <array>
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
};

[[nodiscard]] inline bool isFolder(const Entry& entry) {
    return entry.kind == EntryKind::folder;
}

// Where a folder stands in the Joliet tree: the length its path counts there, and whether the
// tree holds it at all (paths longer than the Joliet limit are left out, with what is below).
struct FolderPlace {
    std::uint32_t jolietPath = 1; // the root's
    bool inJoliet = true;
};

// What one folder's listing adds to the disc: its directory sectors in both trees (with the
// continuation sectors of long Rock Ridge fields), and the path table bytes of its subfolders.
struct FolderSectors {
    std::uint64_t directorySectors = 0;
    std::uint64_t isoPathTableBytes = 0;
    std::uint64_t jolietPathTableBytes = 0;

    FolderSectors& operator+=(const FolderSectors& other) {
        directorySectors += other.directorySectors;
        isoPathTableBytes += other.isoPathTableBytes;
        jolietPathTableBytes += other.jolietPathTableBytes;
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
