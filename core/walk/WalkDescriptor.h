#pragma once

#include "core/walk/WalkPlatform.h"

#include <utility>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace brimline {

namespace walk {
#ifdef _WIN32
// Closes an open folder's handle.
void closeFolder(FolderHandle folder);
#else
inline void closeFolder(FolderHandle folder) {
    ::close(folder);
}
#endif
} // namespace walk

// One open folder (a file descriptor, or a handle on Windows), closed when its owner lets it go, so
// that no path out of a walk (an early stop, a failure in any thread) leaves a descriptor behind.
class WalkDescriptor {
public:
    WalkDescriptor() = default;
    explicit WalkDescriptor(walk::FolderHandle descriptor) : m_descriptor(descriptor) {}
    WalkDescriptor(WalkDescriptor&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, walk::noFolder)) {}
    WalkDescriptor& operator=(WalkDescriptor&& other) noexcept {
        reset(std::exchange(other.m_descriptor, walk::noFolder));
        return *this;
    }
    WalkDescriptor(const WalkDescriptor&) = delete;
    WalkDescriptor& operator=(const WalkDescriptor&) = delete;
    ~WalkDescriptor() { reset(); }

    [[nodiscard]] walk::FolderHandle get() const { return m_descriptor; }
    [[nodiscard]] bool isOpen() const { return m_descriptor != walk::noFolder; }

    void reset(walk::FolderHandle descriptor = walk::noFolder) {
        if (isOpen()) {
            walk::closeFolder(m_descriptor);
        }
        m_descriptor = descriptor;
    }

private:
    walk::FolderHandle m_descriptor = walk::noFolder;
};

} // namespace brimline
