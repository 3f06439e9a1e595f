#include "core/image/FolderLayout.h"

namespace brimline::image {

const FolderLaidOut& FolderLayout::layOut(std::span<const Entry> entries, FolderPlace place,
                                          bool isRoot, std::span<const Entry> keptRecords) {
    m_out.clear();
    const FolderToLayOut folder{entries,     m_byName, m_byName.sort(entries),
                                keptRecords, place,    isRoot};
    for (WriterLayout* const layout : m_layouts) {
        layout->layOut(folder, m_out);
    }
    return m_out;
}

} // namespace brimline::image
