#include "core/image/FolderLayout.h"

namespace brimline::image {

WriterSectors FolderLayout::layOut(std::span<const Entry> entries, FolderPlace place, bool isRoot,
                                   std::vector<FolderPlace>& subfolders) {
    const std::span<const Entry* const> sorted = m_byName.sort(entries);
    WriterSectors sectors = m_libisofs.layOut(entries, m_byName, sorted, place, isRoot, subfolders);
    sectors[static_cast<std::size_t>(Writer::genisoimage)] =
        m_genisoimage.layOut(entries, m_byName, sorted, isRoot);
    return sectors;
}

WriterSectors FolderLayout::layOut(std::span<const Entry> entries,
                                   std::span<const Entry> genisoimageEntries, FolderPlace place,
                                   bool isRoot, std::vector<FolderPlace>& subfolders) {
    WriterSectors sectors = layOut(entries, place, isRoot, subfolders);
    sectors[static_cast<std::size_t>(Writer::genisoimage)] =
        m_genisoimage.layOut(genisoimageEntries, isRoot);
    return sectors;
}

} // namespace brimline::image
