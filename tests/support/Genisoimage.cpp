#include "tests/support/Genisoimage.h"

#include "tests/support/GraftPoint.h"
#include "tests/support/TemporaryTree.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace brimline::testkit {

namespace {

// K3b passes -disable-deep-relocation once a folder of the disc lies deeper than the seventh
// level (the top-level folders are the first). A link that leads nowhere, even for a name in its
// target too long to look up, is no folder.
bool deeperThanSevenLevels(const TopFolders& topFolders) {
    namespace fs = std::filesystem;
    for (const auto& [name, path] : topFolders) {
        for (auto it = fs::recursive_directory_iterator(path); it != fs::end(it); ++it) {
            std::error_code unknown;
            if (it->is_directory(unknown) && it.depth() + 2 > 7) {
                return true;
            }
        }
    }
    return false;
}

// K3b's arguments (libk3b/jobs/k3bisoimager.cpp), the watched folders given as graft points
// instead of its path list, in a UTF-8 locale, as genisoimage reads names in the locale's set.
std::string commandFor(const TopFolders& topFolders, const std::string& output) {
    std::string command =
        timeLimited("env LC_ALL=C.UTF-8 genisoimage") + " -gui -graft-points " + output +
        " -volid 'K3b data project' -volset '' -appid 'K3B THE CD KREATOR (C) 1998-2018 SEBASTIAN "
        "TRUEG, MICHAL MALEK AND LESLIE ZHAI' -publisher '' -preparer '' -sysid LINUX "
        "-volset-size 1 -volset-seqno 1 -sort /dev/null -rational-rock -hide-list /dev/null "
        "-joliet -joliet-long -hide-joliet-list /dev/null -no-cache-inodes "
        "-full-iso9660-filenames";
    if (deeperThanSevenLevels(topFolders)) {
        command += " -disable-deep-relocation";
    }
    command += " -iso-level 3";
    for (const auto& [name, path] : topFolders) {
        command += " " + graftPoint(name, path);
    }
    return command;
}

// K3b's project without its hidden files, as folders on this machine that genisoimage reads as K3b
// would have it read the project: a copy of each watched folder whose name does not begin with a
// dot, without the names below it that do. Files keep their sizes and hard links among them,
// symbolic links their targets and times, other special files their kind.
class VisibleCopy {
public:
    explicit VisibleCopy(const TopFolders& topFolders) {
        for (const auto& [name, path] : topFolders) {
            if (name.starts_with('.')) {
                continue;
            }
            const std::string copy = m_tree.path(std::to_string(m_top.size()));
            ::mkdir(m_tree.root().c_str(), 0755);
            copyEntry(path, copy);
            m_top.emplace_back(name, copy);
        }
    }

    [[nodiscard]] const TopFolders& topFolders() const { return m_top; }

private:
    void copyEntry(const std::string& from, const std::string& to) {
        struct stat status {};
        if (::lstat(from.c_str(), &status) != 0) {
            throw std::runtime_error("cannot read " + from);
        }
        bool made = true;
        if (S_ISDIR(status.st_mode)) {
            made = ::mkdir(to.c_str(), status.st_mode & 07777) == 0;
            for (const auto& entry : std::filesystem::directory_iterator(from)) {
                const std::string name = entry.path().filename().string();
                if (!name.starts_with('.')) {
                    copyEntry(from + '/' + name, to + '/' + name);
                }
            }
        } else if (S_ISREG(status.st_mode)) {
            const auto [linked, fresh] = m_files.try_emplace({status.st_dev, status.st_ino}, to);
            if (!fresh) {
                made = ::link(linked->second.c_str(), to.c_str()) == 0;
            } else {
                const int file = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                made = file >= 0 && ::ftruncate(file, status.st_size) == 0;
                if (file >= 0) {
                    ::close(file);
                }
            }
        } else if (S_ISLNK(status.st_mode)) {
            std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
            const ssize_t length = ::readlink(from.c_str(), target.data(), target.size());
            target.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
            made = length >= 0 && ::symlink(target.c_str(), to.c_str()) == 0;
        } else {
            made = ::mknod(to.c_str(), status.st_mode, status.st_rdev) == 0;
        }
        if (!made) {
            throw std::runtime_error("cannot copy " + from);
        }
        const std::array<timespec, 2> times{status.st_atim, status.st_mtim};
        ::utimensat(AT_FDCWD, to.c_str(), times.data(), AT_SYMLINK_NOFOLLOW);
    }

    TemporaryTree m_tree;
    TopFolders m_top;
    std::map<std::pair<dev_t, ino_t>, std::string> m_files;
};

std::uint64_t sectorsOf(const TopFolders& topFolders, bool leavesOutDotted) {
    if (leavesOutDotted) {
        const VisibleCopy copy(topFolders);
        return sectorsOf(copy.topFolders(), false);
    }
    const std::string command = commandFor(topFolders, "-print-size -quiet") + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> output(::popen(command.c_str(), "r"), ::pclose);
    if (!output) {
        throw std::runtime_error("cannot run genisoimage");
    }
    unsigned long long sectors = 0;
    if (std::fscanf(output.get(), "%llu", &sectors) != 1) {
        throw std::runtime_error("genisoimage gave no size for " + command);
    }
    return sectors;
}

} // namespace

std::uint64_t genisoimageSectors(const TopFolders& topFolders) {
    return sectorsOf(topFolders, false);
}

std::uint64_t genisoimageVisibleSectors(const TopFolders& topFolders) {
    return sectorsOf(topFolders, true);
}

GenisoimageWrite genisoimageWrite(const TopFolders& topFolders, const std::string& imageFile,
                                  bool leavesOutDotted) {
    if (leavesOutDotted) {
        const VisibleCopy copy(topFolders);
        return genisoimageWrite(copy.topFolders(), imageFile, false);
    }
    const std::string command =
        commandFor(topFolders, "-quiet -o " + shellWord(imageFile)) + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> output(::popen(command.c_str(), "r"), ::pclose);
    if (!output) {
        throw std::runtime_error("cannot run genisoimage");
    }
    std::string said;
    for (int c = std::fgetc(output.get()); c != EOF; c = std::fgetc(output.get())) {
        said += static_cast<char>(c);
    }
    const int status = ::pclose(output.release());
    // Given a file and then a folder of its name in two watched folders of one name, it keeps
    // the file, writes the image with path tables that do not match its folders, says so, and
    // ends as if all were well.
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0,
            said.find("lengths do not match") != std::string::npos};
}

bool genisoimageFinishes(const TopFolders& topFolders) {
    constexpr int boundSeconds = 3;
    constexpr int timedOut = 124; // timeout(1)'s status for a command it ended
    const std::string command = "timeout " + std::to_string(boundSeconds) + " env " +
                                commandFor(topFolders, "-print-size -quiet") + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return !(WIFEXITED(status) && WEXITSTATUS(status) == timedOut);
}

bool genisoimageWrites(const TopFolders& topFolders, const std::string& imageFile) {
    const GenisoimageWrite write = genisoimageWrite(topFolders, imageFile);
    return write.written && !write.pathTablesMismatch;
}

bool genisoimageVisibleWrites(const TopFolders& topFolders, const std::string& imageFile) {
    const GenisoimageWrite write = genisoimageWrite(topFolders, imageFile, true);
    return write.written && !write.pathTablesMismatch;
}

} // namespace brimline::testkit
