#pragma once

#include "core/image/Entry.h"
#include "core/image/GenisoimageNames.h"
#include "core/image/NameOrder.h"
#include "core/image/WriterLayout.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimline::image {

// Lays out the directory of one folder as genisoimage does with the arguments K3b passes by
// default: ISO 9660 level 3 names of 31 characters with Rock Ridge, and a Joliet tree of names of
// up to 103 characters. K3b asks genisoimage not to relocate deep folders whenever a folder lies
// deeper than the eighth level, and the Joliet tree has no limit on paths, so a folder's layout
// needs nothing from its parent: only the root is laid out differently. Keeps its buffers between
// folders, so one instance serves a whole walk on one thread.
class GenisoimageFolder final : public WriterLayout {
public:
    // Serves every writer of the table whose layout this is; the folder's kept records, where
    // given, are laid out in its entries' place.
    GenisoimageFolder();
    void layOut(const FolderToLayOut& folder, FolderLaidOut& out) override;

    // The size in sectors of the image genisoimage writes of folders laid out so and of this much
    // file data: the system area, the volume descriptors and the block after them, both path
    // tables, both directory trees with their continuation areas, the Rock Ridge extension
    // record, the file data and the padding.
    [[nodiscard]] static std::uint64_t
    imageSectors(const WriterRules& rules, const FolderSectors& folders, std::uint64_t dataSectors);

    // The folder's sectors in both trees with its continuation area, and the path table bytes of
    // its subfolders. `entries` come in the order the folder lists them, which decides who keeps a
    // name that several entries share once it is cut. Folders of one name that watched folders
    // share are given once, their contents merged, as genisoimage merges them.
    FolderSectors layOut(std::span<const Entry> entries, bool isRoot);
    void layOutVisible(const FolderToLayOut& folder, FolderLaidOut& out,
                       const FolderSectors& sectors, FolderStop stop);
    // The same with the entries in the order of `byName`, which sorted them last.
    FolderSectors layOut(std::span<const Entry> entries, const NameOrder& byName,
                         std::span<const Entry* const> sorted, bool isRoot);

    // An entry of the folder last laid out for which genisoimage writes no image, or an empty
    // view: two entries of one name, two names whose first 103 bytes are the same (the Joliet
    // tree cannot tell them apart), a name that is not UTF-8 (genisoimage tells the size but stops
    // when it writes the image), or a name whose character beyond UCS-2 the Joliet sorts reach.
    [[nodiscard]] std::string_view stopsWriter() const { return m_stop; }
    // A symbolic link of that folder on which genisoimage never finishes (genisoimageLinkFields),
    // the first in the order of the names' bytes, or an empty view.
    [[nodiscard]] std::string_view hangsWriter() const { return m_hang; }

private:
    struct Child {
        std::string isoName;
        const Entry* entry;
    };
    struct JolietChild {
        JolietLength length;
        const Entry* entry;
        std::size_t keyAt; // its key of the Joliet order in m_jolietKeys
        std::size_t keySize;
        bool endsAtWide = false; // the key ends at a character beyond UCS-2
    };

    void sortIso();
    void renameClashes();
    std::uint64_t layOutIso(bool isRoot, std::uint64_t& pathTableBytes);
    // Adds the Joliet tree's sectors and path table bytes; returns whether the Joliet order was
    // the order of the names' bytes.
    bool layOutJoliet(const NameOrder& byName, std::span<const Entry* const> sorted,
                      FolderSectors& sectors);
    void findStop(bool inByteOrder);
    std::size_t layOutLink(const Child& child);
    [[nodiscard]] std::u16string_view keyOf(const JolietChild& child) const {
        return std::u16string_view(m_jolietKeys).substr(child.keyAt, child.keySize);
    }
    [[nodiscard]] std::string_view wideStop() const;
    [[nodiscard]] bool sortReachesWide(std::size_t at) const;
    [[nodiscard]] bool pathSortReachesWide(const JolietChild& wide) const;

    std::vector<Child> m_children; // in the order of their names' bytes
    std::vector<Child*> m_sorted;  // in the order of the ISO 9660 tree
    std::vector<JolietChild> m_joliet;
    bool m_anyWide = false; // a name of the folder holds a character beyond UCS-2
    std::u16string m_jolietKeys;
    std::vector<std::size_t> m_continued;
    NameOrder m_byName;
    std::vector<std::size_t> m_served; // the places of the writers served
    // Of those, the ones that leave out names beginning with a dot (SelectionRules::
    // leavesOutDotted), and the entries they keep of a folder that has such names.
    std::vector<std::size_t> m_visibleServed;
    std::vector<const Entry*> m_visibleSorted;
    std::vector<Entry> m_visibleRecords;
    std::string_view m_stop;
    std::string_view m_hang;
};

} // namespace brimline::image
