/*
 * Keeps one process-wide registry of walks left behind, under one mutex. Each entry holds an id
 * and the devices its folder reaches. strand adds an entry and returns a Stranding whose
 * destructor erases that entry by id. refusal checks a new folder against the count bound and the
 * devices held, and count reports how many entries remain.
 */
#include "core/walk/StrandedWalks.h"

#include "core/walk/WalkCalls.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace brimline {

namespace {

// One walk left behind: the id the registry gave it and the file systems its folder reaches.
struct Stranded {
    std::size_t id;
    std::vector<walk::DeviceNumber> devices;
};

struct Registry {
    std::mutex mutex;
    std::vector<Stranded> walks;
    // Ids count up from zero and are never handed out twice, so a Stranding's destructor erases
    // only its own entry.
    std::size_t nextId = 0;
};

// Never destroyed: a walk may return while the process ends.
Registry& registry() {
    static auto* const walks = new Registry;
    return *walks;
}

// Compares each device of `some` with every device of `others` and stops at the first one they
// share.
bool sharesAny(const std::vector<walk::DeviceNumber>& some,
               const std::vector<walk::DeviceNumber>& others) {
    return std::any_of(some.begin(), some.end(), [&](walk::DeviceNumber device) {
        return std::find(others.begin(), others.end(), device) != others.end();
    });
}

} // namespace

StrandedWalks::Stranding::~Stranding() {
    Registry& walks = registry();
    const std::lock_guard lock(walks.mutex);
    std::erase_if(walks.walks, [this](const Stranded& walk) { return walk.id == m_id; });
}

std::optional<std::string> StrandedWalks::refusal(const std::string& folder) {
    Registry& walks = registry();
    const std::lock_guard lock(walks.mutex);
    // With nothing left behind, a walk may start at once and the mount table is not read.
    if (walks.walks.empty()) {
        return std::nullopt;
    }
    // The count is checked before any devices are compared. With most = 4 and four walks held,
    // even a folder on an unrelated file system is refused.
    if (walks.walks.size() >= most) {
        return "cannot measure " + folder + ": " + std::to_string(walks.walks.size()) +
               " walks still wait for file systems that stopped answering";
    }
    // The mount table is read here while the registry's lock is held.
    const std::vector<walk::DeviceNumber> devices = walk::fileSystemsReached(folder);
    for (const Stranded& walk : walks.walks) {
        if (sharesAny(devices, walk.devices)) {
            return "cannot measure " + folder +
                   ": a walk still waits for its file system, which stopped answering";
        }
    }
    return std::nullopt;
}

std::unique_ptr<StrandedWalks::Stranding> StrandedWalks::strand(const std::string& folder) {
    // The devices are found before the lock is taken, so the mount table is read outside it.
    std::vector<walk::DeviceNumber> devices = walk::fileSystemsReached(folder);
    Registry& walks = registry();
    const std::lock_guard lock(walks.mutex);
    const std::size_t id = walks.nextId++;
    walks.walks.push_back({id, std::move(devices)});
    return std::make_unique<Stranding>(id);
}

std::size_t StrandedWalks::count() {
    Registry& walks = registry();
    const std::lock_guard lock(walks.mutex);
    return walks.walks.size();
}

} // namespace brimline
