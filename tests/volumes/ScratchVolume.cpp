/*
 * Mounts small tmpfs volumes for tests inside a mount namespace of the process's own, and keeps
 * the reason when no such namespace could be made. Until enterPrivateMountNamespace succeeds, the
 * reason volumeSkipReason reports is non-empty, so tests skip. ScratchVolume mounts in its
 * constructor, unmount ejects it on request, and the destructor lazily detaches whatever is still
 * mounted.
 */
#include "tests/volumes/ScratchVolume.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/stat.h>

namespace brimline::testkit {

namespace {

std::string& skipReason() {
    static std::string reason = "the private mount namespace was not set up";
    return reason;
}

} // namespace

const std::string& volumeSkipReason() {
    return skipReason();
}

void enterPrivateMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        skipReason() = std::string("cannot make a mount namespace of its own (") +
                       std::strerror(errno) + "); mounting volumes needs root";
        return;
    }
    // Nothing mounted here may reach the rest of the machine.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        skipReason() = std::string("cannot make the mounts private: ") + std::strerror(errno);
        return;
    }
    // Empty only once both the namespace and the private propagation are in place.
    skipReason().clear();
}

ScratchVolume::ScratchVolume(std::string mountPoint) : m_mountPoint(std::move(mountPoint)) {
    ::mkdir(m_mountPoint.c_str(), 0755);
    if (::mount("/dev/brimline-scratch", m_mountPoint.c_str(), "tmpfs", 0, "size=16m") != 0) {
        throw std::runtime_error("cannot mount a tmpfs on " + m_mountPoint + ": " +
                                 std::strerror(errno));
    }
    m_mounted = true;
}

ScratchVolume::~ScratchVolume() {
    if (m_mounted) {
        ::umount2(m_mountPoint.c_str(), MNT_DETACH);
    }
}

void ScratchVolume::unmount() {
    // A busy mount falls back to a lazy detach; any other error, or a failed detach, throws and
    // leaves m_mounted true.
    if (::umount(m_mountPoint.c_str()) != 0 &&
        (errno != EBUSY || ::umount2(m_mountPoint.c_str(), MNT_DETACH) != 0)) {
        throw std::runtime_error("cannot unmount " + m_mountPoint + ": " + std::strerror(errno));
    }
    m_mounted = false;
}

} // namespace brimline::testkit
