#include "tests/support/Genisoimage.h"

#include "tests/support/GraftPoint.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

namespace brimline::testkit {

namespace {

// K3b passes -disable-deep-relocation once a folder of the disc lies deeper than the seventh
// level (the top-level folders are the first).
bool deeperThanSevenLevels(const TopFolders& topFolders, bool leavesOutDotted) {
    namespace fs = std::filesystem;
    for (const auto& [name, path] : topFolders) {
        for (auto it = fs::recursive_directory_iterator(path); it != fs::end(it); ++it) {
            if (leavesOutDotted && it->path().filename().string().starts_with('.')) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_directory() && it.depth() + 2 > 7) {
                return true;
            }
        }
    }
    return false;
}

// K3b's arguments (libk3b/jobs/k3bisoimager.cpp), the watched folders given as graft points
// instead of its path list, in a UTF-8 locale, as genisoimage reads names in the locale's set.
// Where K3b adds no hidden files, what its project then lacks is left out: a watched folder of
// such a name, and below the others every name beginning with a dot, with all below it
// (genisoimage's -m matches each name it reads).
std::string commandFor(const TopFolders& topFolders, const std::string& output,
                       bool leavesOutDotted = false) {
    std::string command =
        timeLimited("env LC_ALL=C.UTF-8 genisoimage") + " -gui -graft-points " + output +
        " -volid 'K3b data project' -volset '' -appid 'K3B THE CD KREATOR (C) 1998-2018 SEBASTIAN "
        "TRUEG, MICHAL MALEK AND LESLIE ZHAI' -publisher '' -preparer '' -sysid LINUX "
        "-volset-size 1 -volset-seqno 1 -sort /dev/null -rational-rock -hide-list /dev/null "
        "-joliet -joliet-long -hide-joliet-list /dev/null -no-cache-inodes "
        "-full-iso9660-filenames";
    if (deeperThanSevenLevels(topFolders, leavesOutDotted)) {
        command += " -disable-deep-relocation";
    }
    command += " -iso-level 3";
    if (leavesOutDotted) {
        command += " -m '.*'";
    }
    for (const auto& [name, path] : topFolders) {
        if (!(leavesOutDotted && name.starts_with('.'))) {
            command += " " + graftPoint(name, path);
        }
    }
    return command;
}

} // namespace

namespace {

std::uint64_t sectorsOf(const TopFolders& topFolders, bool leavesOutDotted) {
    const std::string command =
        commandFor(topFolders, "-print-size -quiet", leavesOutDotted) + " 2>/dev/null";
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
    const std::string command =
        commandFor(topFolders, "-quiet -o " + shellWord(imageFile), leavesOutDotted) + " 2>&1";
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
