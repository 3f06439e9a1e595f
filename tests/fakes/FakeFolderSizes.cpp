/*
 * Every provider the factory makes records its creation, each measurement and its release in the
 * host's shared log, and bumps counters on the FakeFolderSizes it holds by reference, so that
 * object must outlive every provider.
 */
#include "tests/fakes/FakeFolderSizes.h"

#include "core/Failure.h"
#include "tests/fakes/RecordingCycleHost.h"

namespace brimline::testkit {

class FakeFolderSizes::Provider : public FolderSizeProvider {
public:
    explicit Provider(FakeFolderSizes& sizes) : m_sizes(sizes) {
        ++m_sizes.created;
        m_sizes.m_log.record("provider created");
    }
    ~Provider() override {
        ++m_sizes.released;
        m_sizes.m_log.record("provider released");
    }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // stopAtBytes is only remembered for the test, not applied. An unlisted folder throws Failure
    // after its call has already been logged.
    double sizeOfFolder(const std::string& folder, std::uint64_t stopAtBytes) override {
        m_sizes.m_log.record("sizeOfFolder(\"" + folder + "\")");
        m_sizes.lastStopAtBytes = stopAtBytes;
        const auto found = m_sizes.m_sizes.find(folder);
        if (found == m_sizes.m_sizes.end()) {
            throw Failure("no such folder: " + folder);
        }
        return found->second;
    }

    std::optional<image::DiscImages> discImages() override { return m_sizes.m_image; }

private:
    FakeFolderSizes& m_sizes;
};

FolderSizeProviderFactory FakeFolderSizes::factory() {
    return [this]() -> std::unique_ptr<FolderSizeProvider> {
        // When creation fails, the attempt is logged and Failure is thrown; no provider is made
        // and created stays unchanged.
        if (m_failCreation) {
            m_log.record("provider creation failed");
            throw Failure("cannot create the provider");
        }
        return std::make_unique<Provider>(*this);
    };
}

} // namespace brimline::testkit
