/*
 * Adapts FolderWalker to FolderSizeProvider: factory builds providers with a stall bound set, and
 * sizeOfFolder returns the walker's byte total as a double. It rethrows any WalkFailure as Failure
 * with the same message.
 */
#include "core/WalkerSizeProvider.h"

#include "core/Failure.h"
#include "core/walk/WalkFailure.h"

namespace brimline {

// stopAtBytes is passed through unchanged, so both sides' no-bound value must match.
static_assert(FolderSizeProvider::noStop == FolderWalker::noStop,
              "a walk without a bound must not stop early");

WalkerSizeProvider::WalkerSizeProvider(FolderWalker walker) : m_walker(walker) {
    m_walker.layOutDiscImage();
}

FolderSizeProviderFactory WalkerSizeProvider::factory(std::chrono::milliseconds stallBound) {
    return [stallBound]() -> std::unique_ptr<FolderSizeProvider> {
        FolderWalker walker;
        walker.setStallBound(stallBound);
        return std::make_unique<WalkerSizeProvider>(walker);
    };
}

std::optional<image::DiscImages> WalkerSizeProvider::discImages() {
    return m_walker.discImages();
}

double WalkerSizeProvider::sizeOfFolder(const std::string& folder, std::uint64_t stopAtBytes) {
    try {
        return static_cast<double>(m_walker.totalBytes(folder, stopAtBytes));
    } catch (const WalkFailure& failure) {
        throw Failure(failure.what());
    }
}

} // namespace brimline
