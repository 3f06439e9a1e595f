#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace brimline::testkit {

// Where a temporary tree lives. In memory when the system has it: on a disk mounted with
// discard, removing thousands of folders waits for the device. In the system's temporary
// folder ($TMPDIR, else /tmp) where a tree stands for a user's folders, which the drive lists
// look for outside the system's own places such as /dev.
enum class TreePlace { Memory, SystemTemporary };

// A real folder tree in a temporary folder for one test, removed with everything in it afterwards.
// It keeps its own count of the bytes of the regular files it made, the independent figure the
// walker's total is checked against. Paths are relative to the tree's root.
class TemporaryTree {
public:
    explicit TemporaryTree(TreePlace place = TreePlace::Memory);
    ~TemporaryTree();
    TemporaryTree(const TemporaryTree&) = delete;
    TemporaryTree& operator=(const TemporaryTree&) = delete;

    [[nodiscard]] const std::string& root() const { return m_root; }
    [[nodiscard]] std::string path(const std::string& relative) const;
    [[nodiscard]] std::uint64_t fileBytes() const { return m_fileBytes; }

    // Creates the folder and every missing folder above it; returns its full path.
    std::string folder(const std::string& relative);
    // A regular file of the given size, in its folder made if missing: written out when small,
    // sparse when large. Returns its full path.
    std::string file(const std::string& relative, std::uint64_t size);
    // The same with no data written at all, so that a small volume holds large files too.
    std::string sparseFile(const std::string& relative, std::uint64_t size);
    void symlink(const std::string& target, const std::string& relative);
    void hardLink(const std::string& existing, const std::string& relative);
    void fifo(const std::string& relative);
    void socket(const std::string& relative);
    void setMode(const std::string& relative, mode_t mode);

    // A chain of `depth` nested folders below `relative`, each holding a file of `fileSize`
    // bytes and, with `sideFolders`, a second folder with one such file. Built with calls
    // relative to open folders, since its paths are far longer than PATH_MAX.
    void chain(const std::string& relative, int depth, std::uint64_t fileSize, bool sideFolders);

private:
    void sideFolder(int folder, std::uint64_t fileSize);
    std::string makeFile(const std::string& relative, std::uint64_t size, bool sparse);

    std::string m_root;
    std::uint64_t m_fileBytes = 0;
};

} // namespace brimline::testkit
