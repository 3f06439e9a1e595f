#pragma once

#include "core/image/DiscImage.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace brimline {

// Measures folder trees for one measuring cycle.
class FolderSizeProvider {
public:
    static constexpr std::uint64_t noStop = std::numeric_limits<std::uint64_t>::max();

    virtual ~FolderSizeProvider() = default;

    // The total byte size of every regular file in the folder and below it. The walk may
    // stop as soon as its running total reaches stopAtBytes, and then returns that running
    // total (at least stopAtBytes), which the caller cannot show anyway. Throws Failure when
    // the folder is missing, is not a folder, or any folder below it cannot be read.
    [[nodiscard]] virtual double sizeOfFolder(const std::string& folder,
                                              std::uint64_t stopAtBytes = noStop) = 0;

    // The disc image that the folders measured so far make as the top-level folders of one
    // disc, as each writer writes it: its size in sectors of 2048 bytes, whether the writer
    // writes it at all, and what the writer changes. Nothing when the provider does not lay one
    // out.
    [[nodiscard]] virtual std::optional<image::DiscImages> discImages() { return std::nullopt; }
};

using FolderSizeProviderFactory = std::function<std::unique_ptr<FolderSizeProvider>()>;

} // namespace brimline
