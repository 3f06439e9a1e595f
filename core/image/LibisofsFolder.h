#pragma once

#include "core/image/Entry.h"
#include "core/image/ImageNames.h"
#include "core/image/NameOrder.h"
#include "core/image/WriterLayout.h"
#include "core/image/Writers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimline::image {

// Lays out the directory of one folder as the writers that are libisofs underneath do, each with
// its rules (LibisofsRules), with ISO 9660, Rock Ridge and Joliet: names made unique among
// siblings, records sorted by name, no record crossing a sector. The writers share the Joliet tree
// but for a dot and a version some add, and differ in the ISO 9660 tree: the names' level and the
// Rock Ridge version. Keeps its buffers between folders, so one instance serves a whole walk on one
// thread.
class LibisofsFolder final : public WriterLayout {
public:
    // Serves every writer of the table whose layout this is.
    LibisofsFolder();

    // The folder's sectors for each writer it serves, what they change in its names, where they
    // stop in it, and the place of every subfolder in the Joliet tree, in the order of the
    // entries. The root of the disc is laid out with isRoot set.
    void layOut(const FolderToLayOut& folder, FolderLaidOut& out) override;

    // The place of a subfolder whose Joliet name has `jolietLength` characters.
    [[nodiscard]] static FolderPlace subfolderPlace(FolderPlace parent, std::size_t jolietLength);

    // The size in sectors of the image a writer with these rules writes of folders laid out so
    // and of this much file data: the system area, the volume descriptors, the path tables of
    // both trees, the folders, the data and the padding.
    [[nodiscard]] static std::uint64_t
    imageSectors(const WriterRules& rules, const FolderSectors& folders, std::uint64_t dataSectors);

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

    // A writer this layout serves: its place in the table and its rules, with what each of its
    // children is named in either tree.
    struct Served {
        std::size_t place;
        const LibisofsRules* rules;
        const SelectionRules* selection;
        std::vector<IsoChild> iso;
        std::vector<JolietChild> joliet;
        JolietNames jolietNames = JolietNames::written;
        bool keepsFolder = true; // the folder being laid out
        // An earlier writer served with the same rules but that it takes every entry, and
        // whether this one writes the folder's entries as that one does: its sectors are then
        // the same, and it need not lay the folder out itself.
        std::size_t twin = SIZE_MAX;
        bool likeTwin = true;
        // Whether the twin takes every entry this one takes, and this one differs from it only
        // where it renames long names (SelectionRules::renamesLongNames): it is laid out on its
        // own only in a folder where it renames.
        bool renamesTwin = false;
        const Entry* shown = nullptr; // in the entry being added
    };

    // The entry a writer writes in a listed entry's place, or none where it leaves it out; with
    // `targetRead` false, what libisofs is handed before it reads a link's target.
    [[nodiscard]] const Entry* written(const Served& writer, const Entry& entry,
                                       const FolderToLayOut& folder, bool targetRead = true);
    // Notes what the writers that pick what they take make of an entry.
    void noteSelection(const Entry& entry, const FolderToLayOut& folder);
    void addChecksumFile(Served& writer);
    void noteLongName(const Served& writer, const Entry& entry, const Entry& shown,
                      const FolderToLayOut& folder, FolderLaidOut& out);
    // Whether Brasero's project holds this name and it is longer than 64 bytes.
    [[nodiscard]] static bool longInProject(const Entry& entry, const Entry& shown,
                                            const FolderToLayOut& folder);
    // For a writer that renames long names where its twin does not: notes the folder's long names,
    // and where it stops.
    void renameOrStop(Served& writer, const Entry& entry, const FolderToLayOut& folder,
                      FolderLaidOut& out);
    // Lays the folder out again for the writers that rename its long names, with their names.
    void layOutRenamed(const FolderToLayOut& folder, FolderLaidOut& out);
    [[nodiscard]] static FolderPlace renamedPlace(FolderPlace place);
    std::uint64_t dropReplacedByRenamed(const FolderToLayOut& folder,
                                        std::vector<std::size_t> replaced,
                                        std::vector<std::pair<std::size_t, std::size_t>>& copied);
    // A link to "/" that a writer replaces by a copy of it: it never finishes.
    void stopAtCopyOfRoot(const Entry& entry, const FolderToLayOut& folder, FolderLaidOut& out);
    // A link whose target holds too long a name, which a writer that picks what it takes hands
    // libisofs all the same: it crashes.
    void stopAtLinkThatCrashes(const Entry& entry, const FolderToLayOut& folder,
                               FolderLaidOut& out);

    std::uint64_t layOutIso(Served& writer, const FolderToLayOut& folder, FolderSectors& each);
    std::uint64_t layOutJoliet(Served& writer, std::uint64_t& pathTableBytes);
    void sortIso(std::vector<IsoChild>& children);
    void sortJoliet(std::vector<JolietChild>& children);
    void renameIso(Served& writer);
    void renameJoliet(Served& writer);
    void writeJolietNames(Served& writer);
    [[nodiscard]] std::u16string_view jolietName(const JolietChild& child) const {
        return std::u16string_view(m_jolietNames).substr(child.at, child.size);
    }

    std::vector<Served> m_served;
    // The first writer served whose Joliet names are the names as they are, with no dot of its
    // own: the renames it makes are the ones told.
    std::size_t m_renamesTold = SIZE_MAX;
    NameReader m_reader;
    NameFindings* m_findings = nullptr; // of the folder being laid out
    std::u16string m_jolietNames;       // the Joliet names of the folder, one after the other
    NameOrder m_byName;
    std::vector<FolderPlace> m_places; // of each entry, in the order of the entries
    // The first writer served that picks what it takes, which tells what it leaves out.
    std::size_t m_selectionTold = SIZE_MAX;
    // Links replaced by what they lead to, in the order of the entries; room for every entry is
    // kept, so that they stay where they are while the folder is laid out.
    std::vector<Entry> m_replaced;
    std::vector<const Entry*> m_replacedOf; // by entry: its replacement, or null
    // The entries of the folder whose long names a writer renames, in the order of the entries;
    // then the entries with those names, the names and their order.
    std::vector<std::size_t> m_renamed;
    // Whether a writer served renames long names, and whether, below a folder it renamed, it
    // stands elsewhere in the Joliet tree than the others in the folder being laid out.
    bool m_renaming = false;
    bool m_renamedPlace = false;
    std::vector<Entry> m_renamedEntries;
    std::vector<std::string> m_renamedNames;
    std::vector<std::size_t> m_movedTo; // dropReplacedByRenamed
    NameOrder m_renamedOrder;
};

} // namespace brimline::image
