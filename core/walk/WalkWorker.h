#pragma once

#include "core/walk/DescriptorBudget.h"
#include "core/walk/WalkCalls.h"
#include "core/walk/WalkControl.h"
#include "core/walk/WalkDescriptor.h"
#include "core/walk/WalkObserver.h"
#include "core/walk/WalkProgress.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace brimline {

// One of the workers that walk a folder tree together for one measurement, each on its own
// thread with its own descriptors, adding the sizes of regular files to the shared control.
//
// A worker walks depth first. Each folder is opened relative to its parent's descriptor and
// listed once; only the names of subfolders still to visit are kept, level by level, so memory
// follows the depth and width of the tree, never the number of files. Descriptors stay within a
// budget however deep the tree (DescriptorBudget): levels above the budget are closed and
// opened again on the way back up through "..", checked to be the same folder.
//
// A worker that runs out of folders takes one over from another: the first subfolder still to
// visit on the other's shallowest listed level, which tends to be the largest piece of work.
//
// The worker tells its own observer (WalkControl::observer) every folder it lists, and carries
// the token the observer gives each subfolder down to it, also across takeovers.
class WalkWorker {
public:
    using Crew = std::span<const std::unique_ptr<WalkWorker>>;

    // Counts its calls that returned on `progress`: each entry seen, each run listed, each level
    // opened again.
    WalkWorker(WalkControl& control, std::size_t descriptorBudget, WalkProgress::Counter& progress);

    // What a worker calls once it has seen as many entries as `afterEntries`: a tree that large
    // is worth the cost of starting helpers.
    struct Help {
        std::size_t afterEntries = 0;
        std::function<void()> start;
    };

    // Walks `first` (when open), then takes folders over from the rest of the crew until the
    // walk is over. Failures go to the control; nothing is thrown and nothing stays open.
    void run(WalkDescriptor first, Crew crew, Help help);

private:
    struct Frame {
        WalkDescriptor folder;
        walk::FolderIdentity identity; // taken when the descriptor of a level with subfolders
                                       // still to visit is closed to save descriptors
        std::size_t nameAt;            // where the folder's own name is in m_names
        std::size_t namesMark;         // where the names of its subfolders begin in m_names
        std::size_t pendingMark;       // where its entries begin in m_pending
        std::size_t firstPending;      // its subfolders still to visit: m_pending[first, end)
        std::size_t endPending;
        FolderToken token;   // the observer's
        bool listed = false; // others take subfolders only from levels listed whole
        [[nodiscard]] bool hasPending() const { return firstPending != endPending; }
    };

    // Where the first level a worker walks stands below the measured folder: the path of the
    // level it was taken from, shared with the worker it was taken from, and the names below
    // that. A link is never changed once made, and a walk 10,000 folders deep holds a link only
    // for each folder taken over on the way down, not the path of every level written out.
    struct PathLink {
        std::shared_ptr<PathLink> above;
        std::string names; // "/name/name", empty at the top
    };
    struct LinkRelease {
        void operator()(PathLink* link) const;
    };
    using PathBelowRoot = std::shared_ptr<PathLink>;
    // What a listing of one folder meets, told to the observer and added up.
    class Listing;

    static PathBelowRoot makeLink(PathBelowRoot above, std::string names);
    void walk(WalkDescriptor folder, FolderToken token, PathBelowRoot path);
    void enter(WalkDescriptor folder, std::size_t nameAt, FolderToken token);
    void callForHelp();
    void list(walk::FolderHandle folder);
    void remember(std::string_view name);
    void tokenSubfolders(std::span<const FolderToken> tokens);
    void step();
    void leave();
    void reopen(Frame& frame, const WalkDescriptor& child);
    [[nodiscard]] WalkDescriptor reopenByNames(const Frame& frame) const;
    void clear();
    [[nodiscard]] bool seekWork(Crew crew);
    [[nodiscard]] bool takeOver(WalkWorker& other);
    [[nodiscard]] Frame* offeredFrame();
    [[nodiscard]] std::string namesBelowRoot(const Frame& frame) const;
    [[nodiscard]] std::string pathBelowRoot(const Frame& frame) const;
    [[nodiscard]] const char* nameAt(std::size_t offset) const { return m_names.data() + offset; }

    WalkControl& m_control;
    // Guards what other workers read or change when they take a folder over: the levels, their
    // descriptors, the names and the subfolders still to visit. This worker changes all of it
    // under the lock; the others only move where an open level's subfolders still to visit
    // begin. So this worker reads everything else without the lock.
    std::mutex m_mutex;
    DescriptorBudget m_descriptors;
    std::vector<Frame> m_frames;
    std::string m_names; // NUL-terminated names of subfolders still to visit, level by level
    std::vector<std::size_t> m_pending;
    std::vector<FolderToken> m_pendingTokens; // the token of each subfolder still to visit
    std::unique_ptr<FolderObserver> m_observer;
    PathBelowRoot m_rootPath;          // where the first level stands below the measured folder
    std::unique_ptr<char[]> m_entries; // made when first needed: most helpers of a small walk
                                       // never list a folder
    std::size_t m_entriesSeen = 0;
    WalkProgress::Counter& m_progress;
    Help m_help;
    // The folder taken over from another worker: its parent (a copy of the other's descriptor)
    // and its name.
    WalkDescriptor m_takenParent;
    std::array<char, walk::longestName + 1> m_takenName{};
    FolderToken m_takenToken = 0;
    PathBelowRoot m_takenPath;
};

} // namespace brimline
