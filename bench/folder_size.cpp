// Prints the exact total in bytes of every regular file below each folder argument, one
// line each; on the first folder that cannot be measured, one line on standard error and
// exit status 1. Benchmarks and outside checks compare it with du and find.
//
//   folder-size [--threads=N] [--disc-image] FOLDER...
//
// --threads sets how many threads walk each tree (the walker's own choice without it).
// --disc-image prints instead the size in bytes of the disc image that holds the folders as its
// top-level folders, written as ISO 9660 with Joliet and Rock Ridge, measured in the same walks;
// then one line for each kind of change the writer makes, KIND<TAB>COUNT<TAB>FIRST-PATH, with
// KIND one of merged, joliet-shortened, joliet-renamed, joliet-left-out and not-utf8.
#include "core/walk/FolderWalker.h"
#include "core/walk/WalkFailure.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

using brimline::image::FindingKind;

constexpr std::array<std::pair<FindingKind, const char*>, 5> kindWords{{
    {FindingKind::merged, "merged"},
    {FindingKind::jolietShortened, "joliet-shortened"},
    {FindingKind::jolietRenamed, "joliet-renamed"},
    {FindingKind::jolietLeftOut, "joliet-left-out"},
    {FindingKind::notUtf8, "not-utf8"},
}};

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    int threads = 0;
    bool discImage = false;
    constexpr std::string_view threadsOption = "--threads=";
    for (; first < argc; ++first) {
        const std::string_view argument = argv[first];
        if (argument.starts_with(threadsOption)) {
            threads = std::atoi(argv[first] + threadsOption.size());
        } else if (argument == "--disc-image") {
            discImage = true;
        } else {
            break;
        }
    }
    brimline::FolderWalker walker(threads);
    if (discImage) {
        walker.layOutDiscImage();
    }
    for (int i = first; i < argc; ++i) {
        try {
            const std::uint64_t total = walker.totalBytes(argv[i]);
            if (!discImage) {
                std::printf("%llu\n", static_cast<unsigned long long>(total));
            }
        } catch (const brimline::WalkFailure& failure) {
            std::fprintf(stderr, "folder-size: %s\n", failure.what());
            return 1;
        }
    }
    if (!discImage) {
        return 0;
    }
    const brimline::image::DiscImage image = *walker.discImage();
    if (image.tooLargeFile) {
        std::fprintf(stderr, "folder-size: a file of 4 GiB or more: no disc image can hold it\n");
        return 1;
    }
    if (!image.writerStops.empty()) {
        std::fprintf(stderr,
                     "folder-size: %s is a folder in one folder and not in another: no "
                     "disc image can be written\n",
                     image.writerStops.c_str());
        return 1;
    }
    constexpr unsigned long long sectorBytes = 2048;
    std::printf("%llu\n", static_cast<unsigned long long>(image.sectors) * sectorBytes);
    for (const auto& [kind, word] : kindWords) {
        const brimline::image::Finding& finding = image.findings[kind];
        if (finding.count != 0) {
            std::printf("%s\t%llu\t%s\n", word, static_cast<unsigned long long>(finding.count),
                        finding.firstPath.c_str());
        }
    }
    return 0;
}
