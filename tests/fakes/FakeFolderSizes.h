#pragma once

#include "core/FolderSizeProvider.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace brimline::testkit {

class RecordingCycleHost;

// Folder sizes by path; a path that is not listed fails like a missing folder. Creation,
// every measurement and the release are recorded in the host's call log, so a test sees
// them in order with the window's calls.
class FakeFolderSizes {
public:
    explicit FakeFolderSizes(RecordingCycleHost& log) : m_log(log) {}

    void set(const std::string& folder, double bytes) { m_sizes[folder] = bytes; }
    // The factory to hand to MeasuringCycle.
    [[nodiscard]] FolderSizeProviderFactory factory();
    // Makes creating the provider itself fail.
    void failCreation() { m_failCreation = true; }
    // What each provider tells as the disc image of the folders it measured.
    void setImage(std::optional<image::DiscImages> images) { m_image = std::move(images); }

    int created = 0;
    int released = 0;
    std::optional<std::uint64_t> lastStopAtBytes;

private:
    class Provider;

    RecordingCycleHost& m_log;
    std::map<std::string, double> m_sizes;
    bool m_failCreation = false;
    std::optional<image::DiscImages> m_image;
};

} // namespace brimline::testkit
