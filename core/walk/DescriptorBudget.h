#pragma once

#include "core/walk/WalkCalls.h"
#include "core/walk/WalkDescriptor.h"

#include <algorithm>
#include <cstddef>

namespace brimline {

// The descriptors that one worker holds for its levels: the folders from where it started down
// to where it is now, each with its descriptor (`folder`), the identity it remembers while
// closed (`identity`) and whether it still has subfolders to visit (`hasPending()`). However
// deep the tree, at most `budget` levels stay open: beyond that the shallowest levels are
// closed, except the first, which has no name to be opened again by, and the deepest, which is
// being listed. A closed level is opened again on the way back up, through ".." from the level
// below it, when a level above it still has subfolders to visit.
//
// The invariant, kept here and nowhere else (the worker calls these under its lock, for every
// change of a level's descriptor):
//   open()              is the number of levels whose descriptor is open;
//   closedWithPending() is the number of closed levels that still have subfolders to visit,
//                       each remembering its identity;
//   every level in [1, closedBelow()) is closed, so closing resumes there.
class DescriptorBudget {
public:
    explicit DescriptorBudget(std::size_t budget) : m_budget(std::max<std::size_t>(budget, 2)) {}

    [[nodiscard]] std::size_t open() const { return m_open; }
    [[nodiscard]] std::size_t closedWithPending() const { return m_closedWithPending; }
    [[nodiscard]] std::size_t closedBelow() const { return m_closedBelow; }

    // The deepest level has just been entered with its descriptor open.
    template <typename Levels> void entered(Levels& levels) {
        ++m_open;
        closeBeyondBudget(levels);
    }

    // The deepest level has just been removed from `levels`. Returns whether the level now
    // deepest is closed and must be opened again: only while some closed level still has
    // subfolders to visit does any level above need its descriptor.
    template <typename Levels, typename Level>
    [[nodiscard]] bool left(const Levels& levels, const Level& gone) {
        if (gone.folder.isOpen()) {
            --m_open;
        }
        m_closedBelow = std::min(m_closedBelow, std::max<std::size_t>(levels.size(), 1));
        return !levels.empty() && !levels.back().folder.isOpen() && m_closedWithPending > 0;
    }

    // A closed level has been opened again as `folder`, or could not be (`folder` not open:
    // it is gone). Whether it is open now.
    template <typename Levels, typename Level>
    bool reopened(Levels& levels, Level& level, WalkDescriptor folder) {
        if (level.hasPending()) {
            --m_closedWithPending;
        }
        if (!folder.isOpen()) {
            return false;
        }
        level.folder = std::move(folder);
        ++m_open;
        const auto index = static_cast<std::size_t>(&level - levels.data());
        m_closedBelow = std::min(m_closedBelow, std::max<std::size_t>(index, 1));
        closeBeyondBudget(levels);
        return true;
    }

    // The worker has no levels any more.
    void clear() {
        m_open = 0;
        m_closedWithPending = 0;
        m_closedBelow = 1;
    }

private:
    template <typename Levels> void closeBeyondBudget(Levels& levels) {
        for (std::size_t index = m_closedBelow; m_open > m_budget && index + 1 < levels.size();
             ++index) {
            auto& level = levels[index];
            m_closedBelow = index + 1;
            if (!level.folder.isOpen()) {
                continue;
            }
            if (level.hasPending()) {
                level.identity = walk::identityOf(level.folder.get());
                ++m_closedWithPending;
            }
            level.folder.reset();
            --m_open;
        }
    }

    std::size_t m_budget;
    std::size_t m_open = 0;
    std::size_t m_closedWithPending = 0;
    std::size_t m_closedBelow = 1;
};

} // namespace brimline
