#include "core/walk/StrandedWalks.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace brimline {

namespace {

struct Stranded {
    std::size_t id;
    std::vector<dev_t> devices;
};

struct Registry {
    std::mutex mutex;
    std::vector<Stranded> walks;
    std::size_t nextId = 0;
};

// Never destroyed: a walk may return while the process ends.
Registry& registry() {
    static auto* const walks = new Registry;
    return *walks;
}

// The path made absolute and plain by its text alone, without a call into the file system:
// "." and empty components dropped, ".." taking the one before away.
std::string plainPath(const std::string& path) {
    std::string whole = path;
    if (whole.empty() || whole.front() != '/') {
        char working[PATH_MAX];
        whole = (::getcwd(working, sizeof working) != nullptr ? std::string(working) : "") + '/' +
                whole;
    }
    std::vector<std::string> parts;
    std::istringstream components(whole);
    for (std::string part; std::getline(components, part, '/');) {
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
    }
    std::string plain;
    for (const std::string& part : parts) {
        plain += '/' + part;
    }
    return plain.empty() ? "/" : plain;
}

// The mount table writes a space, tab, newline and backslash of a mount point in octal.
std::string unescaped(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        unsigned code = 0;
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::sscanf(field.c_str() + i + 1, "%3o", &code) == 1) {
            text += static_cast<char>(code);
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

bool isWithin(const std::string& path, const std::string& folder) {
    return folder == "/" || path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/');
}

// The file systems that a walk of the folder reaches, by the mount table: the one that holds
// the folder and every one mounted below it, since the walk crosses mount points.
std::vector<dev_t> devicesReached(const std::string& folder) {
    const std::string path = plainPath(folder);
    std::ifstream table("/proc/self/mountinfo");
    std::vector<dev_t> below;
    std::optional<dev_t> holder;
    std::size_t holderLength = 0;
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint;
        unsigned major = 0;
        unsigned minor = 0;
        if (!(fields >> id >> parent >> device >> root >> mountPoint) ||
            std::sscanf(device.c_str(), "%u:%u", &major, &minor) != 2) {
            continue;
        }
        mountPoint = unescaped(mountPoint);
        const dev_t number = makedev(major, minor);
        // Of mounts on one place, the later one hides the earlier.
        if (isWithin(path, mountPoint) && mountPoint.size() >= holderLength) {
            holder = number;
            holderLength = mountPoint.size();
        } else if (isWithin(mountPoint, path)) {
            below.push_back(number);
        }
    }
    if (holder) {
        below.push_back(*holder);
    }
    return below;
}

bool sharesAny(const std::vector<dev_t>& some, const std::vector<dev_t>& others) {
    return std::any_of(some.begin(), some.end(), [&](dev_t device) {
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
    if (walks.walks.empty()) {
        return std::nullopt;
    }
    if (walks.walks.size() >= most) {
        return "cannot measure " + folder + ": " + std::to_string(walks.walks.size()) +
               " walks still wait for file systems that stopped answering";
    }
    const std::vector<dev_t> devices = devicesReached(folder);
    for (const Stranded& walk : walks.walks) {
        if (sharesAny(devices, walk.devices)) {
            return "cannot measure " + folder +
                   ": a walk still waits for its file system, which stopped answering";
        }
    }
    return std::nullopt;
}

std::unique_ptr<StrandedWalks::Stranding> StrandedWalks::strand(const std::string& folder) {
    std::vector<dev_t> devices = devicesReached(folder);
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
