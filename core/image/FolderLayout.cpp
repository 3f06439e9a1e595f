#include "core/image/FolderLayout.h"

namespace brimline::image {

WriterSectors FolderLayout::layOut(std::span<const Entry> entries, FolderPlace place, bool isRoot,
                                   std::vector<FolderPlace>& subfolders) {
    WriterSectors sectors = m_libisofs.layOut(entries, place, isRoot, subfolders);
    sectors[static_cast<std::size_t>(Writer::genisoimage)] = m_genisoimage.layOut(entries, isRoot);
    return sectors;
}

} // namespace brimline::image
