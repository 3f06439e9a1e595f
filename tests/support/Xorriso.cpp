#include "tests/support/Xorriso.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace brimline::testkit {

std::uint64_t xorrisoSectors(const TopFolders& topFolders) {
    std::string command = "LC_ALL=C.UTF-8 xorriso -as mkisofs -J -R -quiet -print-size "
                          "-graft-points";
    for (const auto& [name, path] : topFolders) {
        command += " '" + name + "/=" + path + "' ";
    }
    command += " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> output(::popen(command.c_str(), "r"), ::pclose);
    if (!output) {
        throw std::runtime_error("cannot run xorriso");
    }
    unsigned long long sectors = 0;
    if (std::fscanf(output.get(), "%llu", &sectors) != 1) {
        throw std::runtime_error("xorriso gave no size for " + command);
    }
    return sectors;
}

} // namespace brimline::testkit
