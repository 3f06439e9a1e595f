/*
 * Providers and the owner share one State through a shared_ptr, so a provider still running on
 * another thread keeps the mutex, the gate and the sizes after the owner is gone. Each measurement
 * records its folder, counts itself as waiting and blocks on the condition variable until open is
 * called. waitForMeasurement lets a test wait on that count.
 */
#include "tests/fakes/GatedFolderSizes.h"

#include "core/Failure.h"

#include <chrono>

namespace brimline::testkit {

class GatedFolderSizes::Provider : public FolderSizeProvider {
public:
    explicit Provider(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    // The count is raised and the waiters notified before blocking, so that a test blocked in
    // waitForMeasurement wakes. Once opened, the gate stays open for every later measurement, and
    // an unlisted folder throws only after passing it.
    double sizeOfFolder(const std::string& folder, std::uint64_t) override {
        std::unique_lock lock(m_state->mutex);
        m_state->measured.push_back(folder);
        ++m_state->waiting;
        m_state->changed.notify_all();
        m_state->changed.wait(lock, [this] { return m_state->open; });
        --m_state->waiting;
        const auto found = m_state->sizes.find(folder);
        if (found == m_state->sizes.end()) {
            throw Failure("no such folder: " + folder);
        }
        return found->second;
    }

private:
    std::shared_ptr<State> m_state;
};

GatedFolderSizes::GatedFolderSizes() : m_state(std::make_shared<State>()) {}

void GatedFolderSizes::set(const std::string& folder, double bytes) {
    const std::lock_guard lock(m_state->mutex);
    m_state->sizes[folder] = bytes;
}

FolderSizeProviderFactory GatedFolderSizes::factory() const {
    // The lambda copies the shared_ptr, so each provider keeps the state alive on its own.
    return [state = m_state] {
        return std::make_unique<Provider>(state);
    };
}

void GatedFolderSizes::open() {
    const std::lock_guard lock(m_state->mutex);
    m_state->open = true;
    m_state->changed.notify_all();
}

// Returns true at once if a measurement is already waiting. Otherwise it waits up to the given
// time for waiting to rise above zero.
bool GatedFolderSizes::waitForMeasurement(int milliseconds) const {
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                     [this] { return m_state->waiting > 0; });
}

std::vector<std::string> GatedFolderSizes::measured() const {
    const std::lock_guard lock(m_state->mutex);
    return m_state->measured;
}

} // namespace brimline::testkit
