/*
 * Runs xorriso in its mkisofs mode through a shell, once to ask the sector count of the image the
 * given folders would make and once to write that image. commandFor builds the command both share,
 * with one graft point per top folder, in order. xorrisoSectors reads a single number from quiet
 * output with errors discarded. xorrisoWrite collects the merged output line by line and judges
 * success by exit status.
 */
#include "tests/support/Xorriso.h"

#include "tests/support/GraftPoint.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <sys/wait.h>
#include <utility>

namespace brimline::testkit {

namespace {

std::string commandFor(const TopFolders& topFolders, const std::string& options) {
    std::string command =
        timeLimited("env LC_ALL=C.UTF-8 xorriso -as mkisofs -J -R -graft-points " + options);
    for (const auto& [name, path] : topFolders) {
        command += " " + graftPoint(name, path);
    }
    return command;
}

} // namespace

std::uint64_t xorrisoSectors(const TopFolders& topFolders) {
    const std::string command = commandFor(topFolders, "-quiet -print-size") + " 2>/dev/null";
    // With pclose as deleter, the pipe is closed and the shell reaped on every path, the throw
    // below included.
    std::unique_ptr<FILE, int (*)(FILE*)> output(::popen(command.c_str(), "r"), ::pclose);
    if (!output) {
        throw std::runtime_error("cannot run xorriso");
    }
    unsigned long long sectors = 0;
    // Only the first number printed is read; anything after it is ignored.
    if (std::fscanf(output.get(), "%llu", &sectors) != 1) {
        throw std::runtime_error("xorriso gave no size for " + command);
    }
    return sectors;
}

} // namespace brimline::testkit

namespace brimline::testkit {

XorrisoWrite xorrisoWrite(const TopFolders& topFolders, const std::string& imageFile) {
    const std::string command = commandFor(topFolders, "-o " + shellWord(imageFile)) + " 2>&1";
    FILE* output = ::popen(command.c_str(), "r");
    if (output == nullptr) {
        throw std::runtime_error("cannot run xorriso");
    }
    XorrisoWrite result;
    std::string line;
    for (int c = std::fgetc(output); c != EOF; c = std::fgetc(output)) {
        if (c == '\n') {
            result.messages.push_back(std::exchange(line, {}));
        } else {
            line += static_cast<char>(c);
        }
    }
    const int status = ::pclose(output);
    // A kill by signal or a nonzero exit of the shell or xorriso counts as not written.
    result.written = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

} // namespace brimline::testkit
