/*
 * Empties a folder's layout result so it can be reused, and tells whether any writer changes a
 * name in the folder or stops there.
 */
#include "core/image/WriterLayout.h"

#include <algorithm>

namespace brimline::image {

void FolderLaidOut::clear() {
    sectors = {};
    findings.clear();
    stops = {};
    subfolders.clear();
    renamedCopies.clear();
}

bool FolderLaidOut::anyFindings() const {
    return findings.any() || std::any_of(stops.begin(), stops.end(), [](const FolderStop& stop) {
               return stop.kind != StopKind::none;
           });
}

} // namespace brimline::image
