#include "core/image/FolderLayout.h"

namespace brimline::image {

WriterSectors FolderLayout::layOut(std::span<const Entry> entries, FolderPlace place, bool isRoot,
                                   std::vector<FolderPlace>& subfolders) {
    sortByName(entries, m_byName);
    WriterSectors sectors = m_libisofs.layOut(entries, m_byName, place, isRoot, subfolders);
    sectors[static_cast<std::size_t>(Writer::genisoimage)] =
        m_genisoimage.layOut(entries, m_byName, isRoot);
    return sectors;
}

} // namespace brimline::image
