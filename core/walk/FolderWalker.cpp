#include "core/walk/FolderWalker.h"

#include "core/walk/DiscImageEstimate.h"
#include "core/walk/FolderListing.h"
#include "core/walk/ImageGatherer.h"
#include "core/walk/StrandedWalks.h"
#include "core/walk/WalkCalls.h"
#include "core/walk/WalkControl.h"
#include "core/walk/WalkCrew.h"
#include "core/walk/WalkFailure.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace brimline {

namespace {

// Two threads keep both cores of a small machine busy on a warm cache; eight keep enough folder
// reads waiting on the disk at once to walk a cold one two and a half times as fast as one.
constexpr int defaultThreadCount = 8;
// Deeper levels than this are closed and opened again on the way back up.
constexpr std::size_t mostDescriptorsEach = 64;
// A worker opens up to two descriptors beyond its budget while it enters a folder.
constexpr std::size_t descriptorsInPassing = 2;
constexpr std::size_t fewestDescriptorsEach = 4;

struct CrewPlan {
    std::size_t workers;
    std::size_t descriptorsEach;
};

// The walk takes at most half of the descriptors that the process has free, so that the rest
// of the program keeps the other half; with few free, it walks with fewer threads.
CrewPlan planCrew(std::size_t wanted) {
    const std::size_t spare = walk::spareFolderHandles();
    std::size_t workers = std::max<std::size_t>(wanted, 1);
    while (workers > 1 && spare / workers < fewestDescriptorsEach + descriptorsInPassing) {
        --workers;
    }
    const std::size_t each =
        spare / workers > descriptorsInPassing ? spare / workers - descriptorsInPassing : 0;
    return {workers, std::clamp<std::size_t>(each, 2, mostDescriptorsEach)};
}

} // namespace

FolderWalker::FolderWalker(int threadCount, std::size_t helpAfterEntries)
    : m_threadCount(threadCount > 0 ? threadCount : defaultThreadCount),
      m_helpAfterEntries(helpAfterEntries) {}

// The walk as its own thread and the thread that asked for it share it: the walk's progress,
// and its result once it has one. The walk holds what it needs, so that it may be left behind.
struct FolderWalker::Watched {
    explicit Watched(std::size_t workers) : progress(workers) {}

    WalkProgress progress;
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    std::uint64_t total = 0;
    std::exception_ptr error;
    std::unique_ptr<StrandedWalks::Stranding> stranding; // once it is left behind
};

std::uint64_t FolderWalker::totalBytes(const std::string& folder, std::uint64_t stopAtBytes) {
    if (const std::optional<std::string> refusal = StrandedWalks::refusal(folder)) {
        failWithoutImage(*refusal);
    }
    auto watched = std::make_shared<Watched>(static_cast<std::size_t>(m_threadCount));
    std::thread walk;
    try {
        walk = std::thread([walker = *this, folder, stopAtBytes, watched]() mutable {
            walker.walkFor(*watched, folder, stopAtBytes);
        });
    } catch (const std::system_error&) {
        return walkHere(folder, stopAtBytes, watched->progress); // no thread to be had
    }
    return awaitWalk(*watched, folder, walk);
}

void FolderWalker::walkFor(Watched& watched, const std::string& folder, std::uint64_t stopAtBytes) {
    std::uint64_t total = 0;
    std::exception_ptr error;
    try {
        total = walkHere(folder, stopAtBytes, watched.progress);
    } catch (...) {
        error = std::current_exception();
    }
    m_image.reset(); // the walk lets go of the estimate before the asker hears of its end
    const std::lock_guard lock(watched.mutex);
    watched.total = total;
    watched.error = error;
    watched.finished = true;
    watched.stranding.reset();
    watched.ended.notify_all();
}

// Waits for the walk while it gets on. A walk none of whose calls returned for the stall bound
// is left behind, as the asker cannot stop a call that waits in the kernel. A walk that ends is
// joined, so that nothing of its thread (its stack) outlives the call.
std::uint64_t FolderWalker::awaitWalk(Watched& watched, const std::string& folder,
                                      std::thread& walk) {
    using Clock = std::chrono::steady_clock;
    const auto look = std::max(m_stallBound / 20, std::chrono::milliseconds(1));
    std::unique_lock lock(watched.mutex);
    std::uint64_t calls = watched.progress.calls();
    Clock::time_point lastCall = Clock::now();
    while (!watched.ended.wait_for(lock, look, [&] { return watched.finished; })) {
        const std::uint64_t now = watched.progress.calls();
        if (now != calls) {
            calls = now;
            lastCall = Clock::now();
        } else if (Clock::now() - lastCall >= m_stallBound) {
            walk.detach();
            watched.stranding = StrandedWalks::strand(folder);
            lock.unlock();
            failWithoutImage("the folder " + folder + " stopped answering: nothing came back for " +
                             boundText());
        }
    }
    lock.unlock();
    walk.join();
    if (watched.error) {
        std::rethrow_exception(watched.error);
    }
    return watched.total;
}

std::uint64_t FolderWalker::walkHere(const std::string& folder, std::uint64_t stopAtBytes,
                                     WalkProgress& progress) {
    WalkDescriptor root = openMeasuredFolder(folder);
    progress.own().count();
    const walk::FolderIdentity walked = walk::identityOf(root.get());
    const CrewPlan plan = planCrew(static_cast<std::size_t>(m_threadCount));
    const std::string name = m_image ? DiscImageEstimate::topName(folder) : std::string();
    NoWalkObserver sizesOnly;
    std::optional<ImageWalk> imageWalk;
    const std::string realPath = m_image ? walk::realPathOf(folder) : std::string();
    if (m_image) {
        imageWalk.emplace(*m_image, DiscImageEstimate::topPlace(name), '/' + name, realPath);
    }
    WalkControl control(stopAtBytes,
                        imageWalk ? static_cast<WalkObserver&>(*imageWalk) : sizesOnly);
    WalkCrew(control, plan.workers, plan.descriptorsEach, progress)
        .walk(std::move(root), m_helpAfterEntries);
    std::optional<std::string> failure = control.failure();
    WalkDescriptor again = failure ? WalkDescriptor() : reopenWalked(folder, walked);
    progress.own().count();
    if (!failure && !again.isOpen()) {
        failure = "the folder " + folder + " was replaced while it was measured";
    }
    if (m_image && (failure || control.stopped())) {
        m_image->invalidate();
    } else if (m_image) {
        // Folders a link leads to, and watched folders of one name, are read here, after the
        // workers: what they list counts as the walk's progress too.
        const walk::CountListings counting(progress.own());
        m_image->copyLinkedFolders(realPath);
        m_image->addTopFolder(name, folder, walk::lineageOf(again.get()), realPath);
    }
    if (failure) {
        throw WalkFailure(*failure);
    }
    return control.totalBytes();
}

std::string FolderWalker::boundText() const {
    const auto count = m_stallBound.count();
    return count % 1000 == 0 ? std::to_string(count / 1000) + " s" : std::to_string(count) + " ms";
}

void FolderWalker::failWithoutImage(const std::string& message) {
    if (m_image) {
        m_image->invalidate();
    }
    throw WalkFailure(message);
}

// A volume unmounted during the walk, or a folder removed or replaced meanwhile, leaves the walk
// on a tree that the path no longer names: its total is not the size of the folder. Not open then.
WalkDescriptor FolderWalker::reopenWalked(const std::string& folder, walk::FolderIdentity walked) {
    try {
        WalkDescriptor again = openMeasuredFolder(folder);
        return walk::identityOf(again.get()) == walked ? std::move(again) : WalkDescriptor();
    } catch (const WalkFailure&) {
        return {};
    }
}

WalkDescriptor FolderWalker::openMeasuredFolder(const std::string& folder) {
    try {
        return walk::openRootFolder(folder);
    } catch (const WalkFailure&) {
        if (m_image) {
            m_image->invalidate();
        }
        throw;
    }
}

void FolderWalker::layOutDiscImage() {
    m_image = std::make_shared<DiscImageEstimate>();
}

std::optional<image::DiscImage> FolderWalker::discImage(image::Writer writer) const {
    return m_image ? m_image->image(writer) : std::nullopt;
}

std::optional<image::DiscImages> FolderWalker::discImages() const {
    return m_image ? m_image->images() : std::nullopt;
}

} // namespace brimline
