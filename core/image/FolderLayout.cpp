#include "core/image/FolderLayout.h"

#include "core/image/Iso9660.h"
#include "core/image/LongNames.h"

#include <algorithm>
#include <climits>
#include <cstdint>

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
    placeSubfolders(entries, place, isRoot);
    return m_out;
}

FolderPlace FolderLayout::below(FolderPlace parent, std::string_view name, bool isRoot) {
    FolderPlace place = parent;
    place.pathBytes = parent.pathBytes + 1 + static_cast<std::uint32_t>(name.size());
    place.depth = static_cast<std::uint8_t>(std::min(parent.depth + 1, UINT8_MAX));
    const int isoDepth = parent.isoDepth + 1;
    place.isoDepth = static_cast<std::uint8_t>(isoDepth > deepestIsoDepth ? 1 : isoDepth);
    place.patternPath = parent.patternPath || failsAsPattern(name);
    const bool hiddenName = pickingRules.leavesOutHidden && !isRoot && name.starts_with('.');
    const bool deep = pickingRules.deepestFolder != 0 && place.depth >= pickingRules.deepestFolder;
    // Only a folder the writer keeps lists what it leaves out; what lies below one it left out
    // is gone with it.
    const bool listed = keepsFolder(pickingRules, parent);
    place.takenWhole = parent.takenWhole || (listed && (hiddenName || deep) && place.patternPath);
    place.hidden = !place.takenWhole && (parent.hidden || hiddenName);
    place.dotted = parent.dotted || name.starts_with('.');
    // Where its path fails as a pattern, the folder stays under its name beside the renamed one,
    // and what is grafted below finds it there: a folder below it may be renamed in turn.
    if ((parent.renamedBytes == 0 || parent.renamedStays) && name.size() > longestUnrenamed &&
        !place.takenWhole && keepsFolder(pickingRules, place)) {
        place.renamedBytes = static_cast<std::uint8_t>(
            std::min<std::size_t>(name.size() - longestUnrenamed, UINT8_MAX));
        place.renamedStays = place.patternPath;
    }
    return place;
}

// What every writer's place of a subfolder shares, beside the Joliet place a layout gave it.
void FolderLayout::placeSubfolders(std::span<const Entry> entries, FolderPlace place, bool isRoot) {
    std::size_t next = 0;
    for (const Entry& entry : entries) {
        if (isFolder(entry) && next < m_out.subfolders.size()) {
            FolderPlace& subfolder = m_out.subfolders[next++];
            const FolderPlace shared = below(place, entry.name, isRoot);
            subfolder.pathBytes = shared.pathBytes;
            subfolder.depth = shared.depth;
            subfolder.isoDepth = shared.isoDepth;
            subfolder.hidden = shared.hidden;
            subfolder.patternPath = shared.patternPath;
            subfolder.takenWhole = shared.takenWhole;
            subfolder.renamedBytes = shared.renamedBytes;
            subfolder.renamedStays = shared.renamedStays;
            subfolder.graftedOver = subfolder.graftedOver || shared.graftedOver;
            subfolder.dotted = shared.dotted;
        }
    }
}

} // namespace brimline::image
