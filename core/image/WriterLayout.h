#pragma once

#include "core/image/Entry.h"
#include "core/image/NameOrder.h"
#include "core/image/Writers.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace brimline::image {

// One folder as a walk gives it to the writers' layouts.
struct FolderToLayOut {
    std::span<const Entry> entries; // in the order the folder lists them
    const NameOrder& byName;        // which sorted them last
    std::span<const Entry* const> sorted;
    // Where watched folders of one name are joined and a folder took the place of an entry of its
    // name: the entries in the same order, with that entry in the folder's place, for a writer
    // that keeps the entry's record (ClashOutcome::writesBeside). Empty otherwise.
    std::span<const Entry> keptRecords;
    FolderPlace place;
    bool isRoot = false;
};

// Where a writer stops in a folder: the name of the entry, and why.
struct FolderStop {
    std::string_view name;
    StopKind kind = StopKind::none;
};

// What the writers' layouts make of one folder.
struct FolderLaidOut {
    WriterSectors sectors; // by writer place
    // The names of the folder that the writers that change names change (WriterRules::
    // changesNames): they make the same changes. Views into the entries.
    NameFindings findings;
    std::array<FolderStop, writerCount> stops; // by writer place
    // The place of each subfolder in the Joliet tree, in the order of the entries.
    std::vector<FolderPlace> subfolders;
    // The folders that a writer which renames long names copies, as they are, under their new
    // names beside themselves, where it failed to leave them out (FolderPlace::renamedStays):
    // which entry, the copy's name and its place. Only that writer holds the copies.
    struct RenamedCopy {
        std::size_t entry = 0;
        std::string_view name;
        FolderPlace place;
    };
    std::vector<RenamedCopy> renamedCopies;

    void clear();
    // Whether a writer changes or stops at any name of the folder.
    [[nodiscard]] bool anyFindings() const;
};

// Lays out the directory of one folder as some writers do. Keeps its buffers between folders,
// so one instance serves a whole walk on one thread.
class WriterLayout {
public:
    virtual ~WriterLayout() = default;

    // Fills the places of `out` of the writers it serves.
    virtual void layOut(const FolderToLayOut& folder, FolderLaidOut& out) = 0;
};

} // namespace brimline::image
