#pragma once

#include "core/image/Entry.h"
#include "core/image/NameOrder.h"
#include "core/image/WriterLayout.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace brimline::image {

// Lays out one folder as every writer of the table does, each with the layout its row names: one
// of each layout serves all the rows that name it. Keeps their buffers between folders, so one
// instance serves a whole walk on one thread.
class FolderLayout {
public:
    FolderLayout();

    // The folder's sectors for each writer, what they change in its names and where they stop
    // in it, and the place of every subfolder in the Joliet tree, in the order of `entries`.
    // `keptRecords`: the entries as a writer that keeps an entry's record where a joined folder
    // took its place sees them (FolderToLayOut::keptRecords), or none. Valid until the next call.
    const FolderLaidOut& layOut(std::span<const Entry> entries, FolderPlace place, bool isRoot,
                                std::span<const Entry> keptRecords = {});
    [[nodiscard]] const FolderLaidOut& laidOut() const { return m_out; }

    // The place of a subfolder of that name, but for its place in the Joliet tree.
    [[nodiscard]] static FolderPlace below(FolderPlace parent, std::string_view name, bool isRoot);

private:
    void placeSubfolders(std::span<const Entry> entries, FolderPlace place, bool isRoot);

    std::vector<std::unique_ptr<WriterLayout>> m_layouts;
    NameOrder m_byName;
    FolderLaidOut m_out;
};

} // namespace brimline::image
