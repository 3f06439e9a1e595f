#include "core/image/FolderLayout.h"

#include <algorithm>

namespace brimline::image {

FolderLayout::FolderLayout() {
    std::vector<const Layout*> made;
    for (const WriterRow& row : writerTable) {
        if (std::find(made.begin(), made.end(), row.rules.layout) == made.end()) {
            made.push_back(row.rules.layout);
            m_layouts.push_back(row.rules.layout->make());
        }
    }
}

const FolderLaidOut& FolderLayout::layOut(std::span<const Entry> entries, FolderPlace place,
                                          bool isRoot, std::span<const Entry> keptRecords) {
    m_out.clear();
    const FolderToLayOut folder{entries,     m_byName, m_byName.sort(entries),
                                keptRecords, place,    isRoot};
    for (const std::unique_ptr<WriterLayout>& layout : m_layouts) {
        layout->layOut(folder, m_out);
    }
    return m_out;
}

} // namespace brimline::image
