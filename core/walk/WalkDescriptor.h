#pragma once

#include <unistd.h>
#include <utility>

namespace brimline {

// One open file descriptor, closed when its owner lets it go, so that no path out of a walk
// (an early stop, a failure in any thread) leaves a descriptor behind.
class WalkDescriptor {
public:
    WalkDescriptor() = default;
    explicit WalkDescriptor(int descriptor) : m_descriptor(descriptor) {}
    WalkDescriptor(WalkDescriptor&& other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    WalkDescriptor& operator=(WalkDescriptor&& other) noexcept {
        reset(std::exchange(other.m_descriptor, -1));
        return *this;
    }
    WalkDescriptor(const WalkDescriptor&) = delete;
    WalkDescriptor& operator=(const WalkDescriptor&) = delete;
    ~WalkDescriptor() { reset(); }

    [[nodiscard]] int get() const { return m_descriptor; }
    [[nodiscard]] bool isOpen() const { return m_descriptor >= 0; }

    void reset(int descriptor = -1) {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        m_descriptor = descriptor;
    }

private:
    int m_descriptor = -1;
};

} // namespace brimline
