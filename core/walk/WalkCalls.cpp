/*
 * Implements the walk's system calls for Linux. Each call loops, retrying on EINTR, and turns the
 * errors that mean an entry is gone into an empty or false result. Any other error goes through
 * fail and is thrown as WalkFailure, carrying the name and the system's message. Folders are
 * opened read-only as directories. lineageOf climbs through ".." from an open folder, collecting
 * identities up to the file system's root.
 */
#include "core/walk/WalkCalls.h"

#include "core/walk/WalkFailure.h"

#include <array>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace brimline::walk {

namespace {

// O_DIRECTORY makes an open fail with ENOTDIR on anything but a folder. O_CLOEXEC keeps these
// descriptors out of child processes.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
// The identities of a folder and its parents take one allocation up to this depth.
constexpr std::size_t lineageCapacity = 64;

// Builds, for example, cannot open folder "x": No such file or directory; a null name leaves out
// the quoted part.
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
        // O_NOFOLLOW makes openat fail with ELOOP on a symbolic link, which the switch below
        // treats as gone.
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
        // getdents64 returns 0 once the folder has no more entries, which gives an empty run that
        // tests false.
        const ssize_t length = ::getdents64(folder, buffer, capacity);
        if (length >= 0) {
            return {buffer, static_cast<std::size_t>(length)};
        }
        // ENOENT here means the folder itself was removed while it was being listed.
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

// Flags 0 follow the link. Any failure of fstatat, whatever the reason, counts as leading nowhere.
bool leadsNowhere(int folder, const char* name) {
    struct stat status {};
    return ::fstatat(folder, name, &status, 0) != 0;
}

std::string readLink(int folder, const char* name) {
    // readlinkat writes no zero byte, so the length it returns, not a terminator, bounds the
    // string built from the buffer.
    std::array<char, PATH_MAX> target{};
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name, target.data(), target.size());
        if (length >= 0) {
            return std::string(target.data(), static_cast<std::size_t>(length));
        }
        // EINVAL means the entry is no longer a symbolic link.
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

std::vector<FolderIdentity> lineageOf(int folder) {
    std::vector<FolderIdentity> lineage;
    lineage.reserve(lineageCapacity);
    lineage.push_back(identityOf(folder));
    // `parent` owns each opened ".." in turn. Assigning the next one closes the previous one,
    // which `at` used only for the openat just before.
    WalkDescriptor parent;
    for (int at = folder;;) {
        const int opened = ::openat(at, "..", folderFlags);
        // An interrupted open is retried from the same folder.
        if (opened < 0 && errno == EINTR) {
            continue;
        }
        parent = WalkDescriptor(opened);
        struct stat status {};
        // A parent that cannot be opened or examined ends the climb with the identities found so
        // far.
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

} // namespace brimline::walk
