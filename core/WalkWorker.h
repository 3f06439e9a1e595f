#pragma once

#include "core/WalkCalls.h"
#include "core/WalkControl.h"
#include "core/WalkDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <dirent.h>
#include <memory>
#include <string>
#include <vector>

namespace brimline {

// Walks folder trees depth first for one measurement and adds the sizes of their regular files
// to the shared control. Each folder is opened relative to its parent's descriptor and listed
// once; only the names of subfolders still to visit are kept, level by level, so memory follows
// the depth and width of the tree, never the number of files. Descriptors stay within a budget
// however deep the tree: folders above the budget are closed and opened again on the way back
// up through "..", checked to be the same folder.
class WalkWorker {
public:
    WalkWorker(WalkControl& control, std::size_t descriptorBudget);

    // Walks everything below the open folder until it is done or the control stops the walk.
    // Throws Failure when a folder below cannot be opened or listed.
    void walk(WalkDescriptor folder);

private:
    struct Frame {
        WalkDescriptor folder;
        walk::FolderIdentity identity; // taken when the descriptor is closed to save descriptors
        std::size_t nameAt;            // where the folder's own name is in m_names
        std::size_t namesMark;         // where the names of its subfolders begin in m_names
        std::size_t pendingMark;       // where its entries begin in m_pending
        std::size_t firstPending;      // its subfolders still to visit: m_pending[first, end)
        std::size_t endPending;
        [[nodiscard]] bool hasPending() const { return firstPending != endPending; }
    };

    void enter(WalkDescriptor folder, std::size_t nameAt);
    void list(int folder);
    [[nodiscard]] std::uint64_t sizeOf(int folder, const dirent64& entry);
    [[nodiscard]] std::uint64_t examine(int folder, const char* name);
    void remember(const char* name);
    void step();
    void leave();
    void reopen(std::size_t index, const WalkDescriptor& child);
    [[nodiscard]] WalkDescriptor reopenByNames(std::size_t index) const;
    void keepWithinBudget();
    void clear();
    [[nodiscard]] const char* nameAt(std::size_t offset) const { return m_names.data() + offset; }

    WalkControl& m_control;
    const std::size_t m_budget;
    std::size_t m_openFrames = 0;
    std::size_t m_closedWithPending = 0;
    std::size_t m_closedBelow = 1; // frames [1, m_closedBelow) are all closed
    std::vector<Frame> m_frames;
    std::string m_names; // NUL-terminated names of subfolders still to visit, level by level
    std::vector<std::size_t> m_pending;
    std::unique_ptr<char[]> m_entries;
};

} // namespace brimline
