#pragma once

#include "core/FolderSizeProvider.h"
#include "core/walk/FolderWalker.h"

#include <chrono>

namespace brimline {

// The folder walker as the measuring cycle's provider: its exact totals as the cycle's sizes
// and a tree it cannot measure as the cycle's Failure.
class WalkerSizeProvider : public FolderSizeProvider {
public:
    explicit WalkerSizeProvider(FolderWalker walker = FolderWalker());

    // Makes providers whose walks fail as stalled after the bound without a call returning.
    [[nodiscard]] static FolderSizeProviderFactory
    factory(std::chrono::milliseconds stallBound = FolderWalker::stallBound);

    [[nodiscard]] double sizeOfFolder(const std::string& folder,
                                      std::uint64_t stopAtBytes = noStop) override;
    [[nodiscard]] std::optional<image::DiscImages> discImages() override;

private:
    FolderWalker m_walker;
};

} // namespace brimline
