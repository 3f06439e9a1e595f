#pragma once

#include "core/image/DiscImage.h"
#include "core/image/ImageNames.h"
#include "core/image/NameOrder.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimline::image {

inline constexpr std::uint64_t sectorBytes = 2048;

[[nodiscard]] constexpr std::uint64_t sectorsFor(std::uint64_t bytes) {
    return (bytes + sectorBytes - 1) / sectorBytes;
}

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

// The same for each writer, by its place in `writers`.
using WriterSectors = std::array<FolderSectors, writers.size()>;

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

// Lays out the directory of one folder as each writer does, with ISO 9660, Rock Ridge and
// Joliet: names made unique among siblings, records sorted by name, no record crossing a
// sector. The writers share the Joliet tree and differ in the ISO 9660 tree: the names' level and
// the Rock Ridge version. Keeps its buffers between folders, so one instance serves a whole walk
// on one thread.
class ImageFolder {
public:
    // The folder's sectors for each writer that is libisofs underneath (genisoimage's are left
    // empty, for GenisoimageFolder to fill). `subfolders` receives the place of every folder
    // entry, in the order of `entries`. The root of the disc is laid out with isRoot set.
    WriterSectors layOut(std::span<const Entry> entries, FolderPlace place, bool isRoot,
                         std::vector<FolderPlace>& subfolders);
    // The same with the entries in the order of `byName`, which sorted them last.
    WriterSectors layOut(std::span<const Entry> entries, const NameOrder& byName,
                         std::span<const Entry* const> sorted, FolderPlace place, bool isRoot,
                         std::vector<FolderPlace>& subfolders);

    // The names of the folder last laid out that the writer changes: cut short, renamed or left
    // out in the Joliet tree, or not UTF-8. Views into the entries given to layOut.
    [[nodiscard]] const NameFindings& findings() const { return m_findings; }
    // The first symbolic link of that folder, in the order of the names' bytes, whose target is
    // too long for libisofs: xorriso stops there. An empty view when there is none.
    [[nodiscard]] std::string_view xorrisoStop() const { return m_xorrisoStop; }

    // The place of a subfolder whose Joliet name has `jolietLength` characters.
    [[nodiscard]] static FolderPlace subfolderPlace(FolderPlace parent, std::size_t jolietLength);

private:
    struct IsoChild {
        IsoName name;
        const Entry* entry;
    };
    struct JolietChild { // its name in m_jolietNames
        std::uint32_t at;
        std::uint32_t size;
        const Entry* entry;
    };
    // How the Joliet names of a writer's children stand.
    enum class JolietNames : std::uint8_t {
        written,   // in m_jolietNames, still to be sorted
        unwritten, // the entries' own bytes (with the dot libisofs by itself adds), not written
                   // out yet, still to be sorted
        inOrder    // the same, and already sorted and unique: they need not be written out
    };

    std::uint64_t layOutIso(Writer writer, bool isRoot, std::uint64_t& pathTableBytes);
    std::uint64_t layOutJoliet(Writer writer, std::uint64_t& pathTableBytes);
    void sortIso(std::vector<IsoChild>& children);
    void sortJoliet(std::vector<JolietChild>& children);
    void renameIso(Writer writer);
    void renameJoliet(Writer writer);
    void writeJolietNames(Writer writer);
    [[nodiscard]] std::vector<JolietChild>& jolietChildren(Writer writer) {
        return m_joliet[static_cast<std::size_t>(writer)];
    }
    [[nodiscard]] std::u16string_view jolietName(const JolietChild& child) const {
        return std::u16string_view(m_jolietNames).substr(child.at, child.size);
    }

    NameReader m_reader;
    NameFindings m_findings;
    std::string_view m_xorrisoStop;
    std::array<std::vector<IsoChild>, libisofsWriters.size()> m_iso; // ISO 9660 names by writer
    std::array<std::vector<JolietChild>, libisofsWriters.size()> m_joliet; // Joliet names
    std::array<JolietNames, libisofsWriters.size()> m_jolietNamesOf{};
    std::u16string m_jolietNames; // the Joliet names of the folder, one after the other
    NameOrder m_byName;
    std::vector<FolderPlace> m_places; // of each entry, in the order of the entries
};

} // namespace brimline::image
