#pragma once

#include <string>

namespace brimline::testkit {

// Why volumes cannot be mounted here, or empty when they can: the tests mount only inside a
// mount namespace of their own, which needs root (or the right to mount).
[[nodiscard]] const std::string& volumeSkipReason();
// Gives this process a private mount namespace. Call first thing in main, before any thread
// starts; the reason is kept for volumeSkipReason.
void enterPrivateMountNamespace();

// A small tmpfs volume mounted for one test. Its source reads as a storage device's, so the
// mount table lists it as a drive, as it would a USB stick.
class ScratchVolume {
public:
    explicit ScratchVolume(std::string mountPoint);
    ~ScratchVolume();
    ScratchVolume(const ScratchVolume&) = delete;
    ScratchVolume& operator=(const ScratchVolume&) = delete;

    [[nodiscard]] const std::string& mountPoint() const { return m_mountPoint; }
    [[nodiscard]] std::string path(const std::string& relative) const {
        return m_mountPoint + "/" + relative;
    }
    // Unmounts it as an eject does; while a folder of it is still open, it is detached
    // instead: gone from every path at once, the open folders still readable.
    void unmount();

private:
    std::string m_mountPoint;
    bool m_mounted = false;
};

} // namespace brimline::testkit
