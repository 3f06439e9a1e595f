/*
 * Wraps the Linux calls the walk makes: folders opened and listed by descriptor, entries examined
 * without following links, folder identities and lineage, descriptor headroom, and the file
 * systems a folder reaches by the mount table. Calls retry on EINTR; an error meaning the entry
 * went away since it was listed gives an empty result, and any other throws WalkFailure with
 * errno's text.
 */
#include "core/walk/WalkCalls.h"
#include "core/walk/WalkFailure.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/resource.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <unistd.h>

namespace brimline::walk {

namespace {

// O_DIRECTORY makes the open fail on anything but a folder, and O_CLOEXEC keeps the descriptor out
// of any program started meanwhile.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
// The identities of a folder and its parents take one allocation up to this depth.
constexpr std::size_t lineageCapacity = 64;

// Builds `what "name": reason`, leaving the name out when it is null, and throws; it never
// returns.
[[noreturn]] void fail(const char* what, const char* name, int error) {
    std::string message(what);
    if (name != nullptr) {
        message += " \"";
        message += name;
        message += '"';
    }
    message += ": ";
    message += std::generic_category().message(error);
    throw WalkFailure(message);
}

// The path made absolute and plain by its text alone, without a call into the file system:
// "." and empty components dropped, ".." taking the one before away.
std::string plainPath(const std::string& path) {
    std::string whole = path;
    // A relative path is joined to the working directory; should getcwd fail, it is read from the
    // root instead.
    if (whole.empty() || whole.front() != '/') {
        char working[PATH_MAX];
        whole = (::getcwd(working, sizeof working) != nullptr ? std::string(working) : "") + '/' +
                whole;
    }
    std::vector<std::string> parts;
    std::istringstream components(whole);
    // Splitting on slashes gives empty parts for a leading or doubled slash; "/a/./b//../c" keeps
    // "a", "b", drops "b" at "..", then keeps "c": "/a/c". A ".." at the top stays at the top, and
    // links are not resolved.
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
        // Needs three characters after the backslash: "/mnt/my\040disk" reads "/mnt/my disk", the
        // three digits skipped.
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
    // The root holds every path and a folder holds itself; otherwise the match must end at a
    // slash, so "/mnt/a" is within "/mnt" but "/mnt2" is not.
    return folder == "/" || path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/');
}

} // namespace

WalkDescriptor openRootFolder(const std::string& path) {
    // A NUL byte would silently cut the path short and measure another folder.
    if (path.find('\0') != std::string::npos) {
        fail("cannot open folder", path.c_str(), EINVAL);
    }
    for (;;) {
        const int descriptor = ::open(path.c_str(), folderFlags);
        if (descriptor >= 0) {
            return WalkDescriptor(descriptor);
        }
        if (errno != EINTR) {
            fail("cannot open folder", path.c_str(), errno);
        }
    }
}

WalkDescriptor openSubfolder(int parent, const char* name) {
    for (;;) {
        // O_NOFOLLOW makes a subfolder swapped for a link fail with ELOOP rather than be walked
        // through.
        const int descriptor = ::openat(parent, name, folderFlags | O_NOFOLLOW);
        if (descriptor >= 0) {
            return WalkDescriptor(descriptor);
        }
        switch (errno) {
        case EINTR:
            continue;
        case ENOENT:  // removed since it was listed
        case ENOTDIR: // replaced by a file
        case ELOOP:   // replaced by a symbolic link, which is never followed
            return {};
        default:
            fail("cannot open folder", name, errno);
        }
    }
}

EntryRun readEntries(int folder, char* buffer, std::size_t capacity) {
    for (;;) {
        // getdents64 fills the buffer with as many records as fit; a length of zero marks the end
        // of the listing.
        const ssize_t length = ::getdents64(folder, buffer, capacity);
        if (length >= 0) {
            return {buffer, static_cast<std::size_t>(length)};
        }
        if (errno == ENOENT) {
            return {buffer, 0};
        }
        if (errno != EINTR) {
            fail("cannot list a folder", nullptr, errno);
        }
    }
}

bool examineEntry(int folder, const char* name, struct stat& status) {
    for (;;) {
        // AT_SYMLINK_NOFOLLOW gives the status of a link itself, not of what it leads to.
        if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
            return true;
        }
        if (errno == ENOENT) {
            return false;
        }
        if (errno != EINTR) {
            fail("cannot examine", name, errno);
        }
    }
}

bool leadsNowhere(int folder, const char* name) {
    struct stat status {};
    // Follows every link; any failure, a missing target, a loop or a denied search, counts as
    // leading nowhere.
    return ::fstatat(folder, name, &status, 0) != 0;
}

std::string readLink(int folder, const char* name) {
    std::array<char, PATH_MAX> target{};
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name, target.data(), target.size());
        if (length >= 0) {
            return std::string(target.data(), static_cast<std::size_t>(length));
        }
        // EINVAL means the entry is no longer a symbolic link; like a vanished one, it gives an
        // empty target.
        if (errno == ENOENT || errno == EINVAL) {
            return {};
        }
        if (errno != EINTR) {
            fail("cannot read the link", name, errno);
        }
    }
}

FolderIdentity identityOf(int folder) {
    struct stat status {};
    if (::fstat(folder, &status) != 0) {
        fail("cannot examine a folder", nullptr, errno);
    }
    return {status.st_dev, status.st_ino};
}

// Climbs ".." from the folder itself: for /a/b the lineage is b, a, then the root, ending there or
// at the first parent that cannot be opened or examined.
std::vector<FolderIdentity> lineageOf(int folder) {
    std::vector<FolderIdentity> lineage;
    lineage.reserve(lineageCapacity);
    lineage.push_back(identityOf(folder));
    WalkDescriptor parent;
    for (int at = folder;;) {
        const int opened = ::openat(at, "..", folderFlags);
        if (opened < 0 && errno == EINTR) {
            continue;
        }
        parent = WalkDescriptor(opened);
        struct stat status {};
        if (!parent.isOpen() || ::fstat(parent.get(), &status) != 0) {
            return lineage;
        }
        const FolderIdentity identity{status.st_dev, status.st_ino};
        if (identity == lineage.back()) {
            return lineage; // the root of the file system is its own parent
        }
        lineage.push_back(identity);
        at = parent.get();
    }
}

WalkDescriptor duplicateFolder(int folder) {
    // F_DUPFD_CLOEXEC takes the lowest free descriptor and marks it close-on-exec; on failure the
    // handle is given -1.
    return WalkDescriptor(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
}

namespace {

std::size_t openDescriptorCount() {
    try {
        WalkDescriptor folder = openRootFolder("/proc/self/fd");
        char entries[4096];
        std::size_t count = 0;
        while (const EntryRun run = readEntries(folder.get(), entries, sizeof entries)) {
            for (const dirent64& entry : run) {
                // Counts every name but those starting with a dot, which leaves out "." and "..";
                // the descriptor open for this listing is counted too.
                count += entry.d_name[0] != '.' ? 1 : 0;
            }
        }
        return count;
    } catch (const WalkFailure&) {
        return 0;
    }
}

} // namespace

std::size_t spareFolderHandles() {
    rlimit limit{};
    // The soft limit: 1024 when it cannot be read, 1U << 20 when unlimited.
    const std::size_t soft = ::getrlimit(RLIMIT_NOFILE, &limit) != 0 ? 1024
                             : limit.rlim_cur == RLIM_INFINITY       ? 1U << 20
                                                                     : limit.rlim_cur;
    const std::size_t open = openDescriptorCount();
    // Half of what is left: a soft limit of 1024 with 24 open gives 500; none once the limit is
    // reached.
    return soft > open ? (soft - open) / 2 : 0;
}

std::string realPathOf(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : std::string();
}

// By the mount table: the walk crosses mount points.
std::vector<DeviceNumber> fileSystemsReached(const std::string& folder) {
    // Made plain by its text so it compares with the mount points the table gives.
    const std::string path = plainPath(folder);
    std::ifstream table("/proc/self/mountinfo");
    std::vector<DeviceNumber> below;
    std::optional<DeviceNumber> holder;
    std::size_t holderLength = 0;
    // Each line begins with mount ID, parent ID, major:minor, root and mount point; a line that
    // does not parse is skipped.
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
        const DeviceNumber number = makedev(major, minor);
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

} // namespace brimline::walk
