/*
 * Builds scratch trees for tests under a folder made by mkdtemp. The folder lives in /dev/shm when
 * memory is asked for and usable, else in TMPDIR or /tmp. Methods take paths relative to that root
 * and create missing parent folders where they make files. A failed call throws std::system_error
 * naming the step. m_fileBytes adds up the sizes of the regular files made, and a hard link counts
 * its file again. The destructor removes the whole tree through the shell.
 */
#include "tests/support/TemporaryTree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace brimline::testkit {

namespace {

void check(bool ok, const std::string& what) {
    if (!ok) {
        // errno still holds the failing call's code only because check runs right after that call.
        throw std::system_error(errno, std::generic_category(), what);
    }
}

void writeFile(int folder, const char* name, std::uint64_t size, bool sparse = false) {
    // O_EXCL makes creation fail when the name exists; umask may narrow the 0644 mode further.
    const int descriptor = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    check(descriptor >= 0, std::string("create ") + name);
    constexpr std::uint64_t writtenOut = 64 * 1024;
    bool ok = true;
    // Non-sparse files up to 64 KiB get real 'b' bytes. A larger one, say 100,000 bytes, and every
    // sparse one are only sized with ftruncate, and they read as zeros.
    if (!sparse && size <= writtenOut) {
        const std::vector<char> bytes(size, 'b');
        ok = ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(size);
    } else {
        ok = ::ftruncate(descriptor, static_cast<off_t>(size)) == 0;
    }
    ::close(descriptor);
    check(ok, std::string("fill ") + name);
}

int openFolder(int parent, const char* name) {
    // O_DIRECTORY makes opening anything but a folder fail.
    const int descriptor = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(descriptor >= 0, std::string("open ") + name);
    return descriptor;
}

std::string systemTemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

std::string temporaryBase(TreePlace place) {
    struct stat status {};
    // All three checks must pass, so a missing or read-only /dev/shm falls back to the system
    // temporary folder.
    if (place == TreePlace::Memory && ::stat("/dev/shm", &status) == 0 && S_ISDIR(status.st_mode) &&
        ::access("/dev/shm", W_OK | X_OK) == 0) {
        return "/dev/shm";
    }
    return systemTemporaryFolder();
}

} // namespace

TemporaryTree::TemporaryTree(TreePlace place) {
    std::string pattern = temporaryBase(place) + "/brimline-tree-XXXXXX";
    // mkdtemp rewrites the XXXXXX inside the string's buffer, so pattern then names the created
    // folder.
    check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    m_root = pattern;
    // Open to every user, so that a child process with dropped privileges can walk it.
    check(::chmod(m_root.c_str(), 0755) == 0, "chmod " + m_root);
}

TemporaryTree::~TemporaryTree() {
    // rm copes with trees deeper than PATH_MAX; chmod first lets it into unreadable folders
    // when the tests do not run as root.
    const std::string command =
        "chmod -R u+rwx '" + m_root + "' 2>/dev/null; rm -rf '" + m_root + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "could not remove %s\n", m_root.c_str());
    }
}

std::string TemporaryTree::path(const std::string& relative) const {
    // An empty relative path gives the root itself.
    return relative.empty() ? m_root : m_root + "/" + relative;
}

std::string TemporaryTree::folder(const std::string& relative) {
    // Each prefix ending before a slash is made first, so "a/b/c" makes a, then a/b, then a/b/c.
    // EEXIST is accepted, so existing folders and repeated calls pass.
    for (std::size_t slash = relative.find('/'); slash != std::string::npos;
         slash = relative.find('/', slash + 1)) {
        const std::string above = path(relative.substr(0, slash));
        check(::mkdir(above.c_str(), 0755) == 0 || errno == EEXIST, "mkdir " + above);
    }
    check(::mkdir(path(relative).c_str(), 0755) == 0 || errno == EEXIST, "mkdir " + relative);
    return path(relative);
}

std::string TemporaryTree::file(const std::string& relative, std::uint64_t size) {
    return makeFile(relative, size, false);
}

std::string TemporaryTree::sparseFile(const std::string& relative, std::uint64_t size) {
    return makeFile(relative, size, true);
}

std::string TemporaryTree::makeFile(const std::string& relative, std::uint64_t size, bool sparse) {
    if (const std::size_t slash = relative.rfind('/'); slash != std::string::npos) {
        folder(relative.substr(0, slash));
    }
    // Parent folders may exist already, but the file itself must be new.
    writeFile(AT_FDCWD, path(relative).c_str(), size, sparse);
    m_fileBytes += size;
    return path(relative);
}

void TemporaryTree::symlink(const std::string& target, const std::string& relative) {
    // The target is stored exactly as given, not placed under the root; only the link's own name
    // is relative to it.
    check(::symlink(target.c_str(), path(relative).c_str()) == 0, "symlink " + relative);
}

void TemporaryTree::hardLink(const std::string& existing, const std::string& relative) {
    check(::link(path(existing).c_str(), path(relative).c_str()) == 0, "link " + relative);
    struct stat status {};
    check(::stat(path(existing).c_str(), &status) == 0, "stat " + existing);
    // The existing file's size is added again, so the count covers every name of the file.
    m_fileBytes += static_cast<std::uint64_t>(status.st_size);
}

void TemporaryTree::fifo(const std::string& relative) {
    check(::mkfifo(path(relative).c_str(), 0644) == 0, "mkfifo " + relative);
}

void TemporaryTree::socket(const std::string& relative) {
    const std::string where = path(relative);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating null, hence the >=.
    if (where.size() >= sizeof address.sun_path) {
        throw std::invalid_argument("socket path too long: " + where);
    }
    std::memcpy(address.sun_path, where.c_str(), where.size() + 1);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    check(descriptor >= 0, "socket");
    const bool bound =
        ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(descriptor);
    // bind creates the socket file, which stays on disk after the descriptor is closed.
    check(bound, "bind " + relative);
}

void TemporaryTree::setMode(const std::string& relative, mode_t mode) {
    check(::chmod(path(relative).c_str(), mode) == 0, "chmod " + relative);
}

void TemporaryTree::chain(const std::string& relative, int depth, std::uint64_t fileSize,
                          bool sideFolders) {
    // The walk descends by descriptors with openat and mkdirat, so it can go deeper than a full
    // path could be spelled.
    int folder = openFolder(AT_FDCWD, path(relative).c_str());
    for (int level = 0; level < depth; ++level) {
        // File systems list a folder in the order of its names' hashes or of their creation;
        // names and creation order that vary by level make the next level come before the side
        // folder on some levels and after it on others.
        std::string next(1, 'n');
        // Names repeat every seven levels: level 9 gets "n2".
        next += std::to_string(level % 7);
        // Even levels make side before the next folder, odd levels after it.
        const bool sideFirst = sideFolders && level % 2 == 0;
        const bool sideLast = sideFolders && !sideFirst;
        writeFile(folder, "file", fileSize);
        m_fileBytes += fileSize;
        if (sideFirst) {
            sideFolder(folder, fileSize);
        }
        check(::mkdirat(folder, next.c_str(), 0755) == 0, "mkdir " + next);
        if (sideLast) {
            sideFolder(folder, fileSize);
        }
        // The deepest folder is made and opened but left empty. With depth 3 and side folders,
        // relative/n0/n1/n2 holds six files, adding six times fileSize to m_fileBytes.
        const int below = openFolder(folder, next.c_str());
        ::close(folder);
        folder = below;
    }
    ::close(folder);
}

void TemporaryTree::sideFolder(int folder, std::uint64_t fileSize) {
    // mkdirat fails if side already exists; each level's folder is given only one.
    check(::mkdirat(folder, "side", 0755) == 0, "mkdir side");
    writeFile(folder, "side/file", fileSize);
    m_fileBytes += fileSize;
}

} // namespace brimline::testkit
