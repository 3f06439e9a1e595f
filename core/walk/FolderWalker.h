#pragma once

#include "core/image/DiscImage.h"
#include "core/walk/WalkCalls.h"
#include "core/walk/WalkDescriptor.h"
#include "core/walk/WalkProgress.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace brimline {

class DiscImageEstimate;

// The folder walker: the sum of st_size of every regular file below a folder (on Windows, of
// each file's size as its folder's listing tells it; paths are UTF-8 on both systems).
// Symbolic links (and Windows' reparse points) are never followed, hard links count at every
// place, mount points are crossed, entries that vanish mid-walk are skipped, and any folder that
// cannot be opened or listed fails the whole measurement with WalkFailure. Each measurement walks
// the tree with a small crew of threads that exists only while it runs; nothing is kept between
// measurements.
// The crew walks on threads of their own while the calling thread watches: a walk none of whose
// calls returns for a while, as in a file system that stopped answering, fails too and is left
// behind (StrandedWalks).
class FolderWalker {
public:
    static constexpr std::uint64_t noStop = std::numeric_limits<std::uint64_t>::max();

    // A tree with fewer entries than this is walked by the calling thread alone: it is done
    // before helper threads could have started.
    static constexpr std::size_t entriesBeforeHelpers = 1000;

    // How long a walk may go without any of its calls returning before it fails as stalled: a
    // network share whose server went away. A walk that gets on, however slowly, never does.
    static constexpr std::chrono::milliseconds stallBound{10'000};

    // How many threads walk each tree (0 lets the walker choose), and after how many entries
    // the calling thread starts the others.
    explicit FolderWalker(int threadCount = 0, std::size_t helpAfterEntries = entriesBeforeHelpers);

    // The exact total in bytes, or at least stopAtBytes when the walk stopped early. Throws
    // WalkFailure when the tree cannot be measured, when the walk stalls, and at once when the
    // walk would go into a file system where a walk that stalled still waits.
    [[nodiscard]] std::uint64_t totalBytes(const std::string& folder,
                                           std::uint64_t stopAtBytes = noStop);

    // From now on, a walk fails as stalled after this long without any of its calls returning.
    void setStallBound(std::chrono::milliseconds bound) { m_stallBound = bound; }

    // From now on, each measurement also lays out its folder, in the same walk, as a top-level
    // folder of one disc image that all of them share.
    void layOutDiscImage();
    // That disc image, as written with Joliet and Rock Ridge, each measured folder at the top,
    // named by its last path component: its size, whether it holds a file too large for it, and
    // what the writer changes. Nothing when no image is laid out or a measurement failed or
    // stopped early.
    [[nodiscard]] std::optional<image::DiscImage>
    discImage(image::Writer writer = image::Writer::xorriso) const;
    // The same image as each writer writes it, from the same walks.
    [[nodiscard]] std::optional<image::DiscImages> discImages() const;

private:
    struct Watched;
    void walkFor(Watched& watched, const std::string& folder, std::uint64_t stopAtBytes);
    [[nodiscard]] std::uint64_t awaitWalk(Watched& watched, const std::string& folder,
                                          std::thread& walk);
    [[nodiscard]] std::uint64_t walkHere(const std::string& folder, std::uint64_t stopAtBytes,
                                         WalkProgress& progress);
    // The stall bound as a message tells it: whole seconds, or else milliseconds.
    [[nodiscard]] std::string boundText() const;
    [[noreturn]] void failWithoutImage(const std::string& message);
    [[nodiscard]] WalkDescriptor openMeasuredFolder(const std::string& folder);
    [[nodiscard]] WalkDescriptor reopenWalked(const std::string& folder,
                                              walk::FolderIdentity walked);

    int m_threadCount;
    std::size_t m_helpAfterEntries;
    std::chrono::milliseconds m_stallBound = stallBound;
    std::shared_ptr<DiscImageEstimate> m_image;
};

} // namespace brimline
