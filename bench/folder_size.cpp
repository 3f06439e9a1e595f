// Prints the exact total in bytes of every regular file below each folder argument, one
// line each; on the first folder that cannot be measured, one line on standard error and
// exit status 1. Benchmarks and outside checks compare it with du and find.
//
//   folder-size [--threads=N] [--disc-image[=WRITER]] FOLDER...
//
// --threads sets how many threads walk each tree (the walker's own choice without it).
// --disc-image prints instead the size in bytes of the disc image that holds the folders as its
// top-level folders, written as ISO 9660 with Joliet and Rock Ridge, measured in the same walks,
// as WRITER writes it: xorriso (as `xorriso -as mkisofs -J -R`, without WRITER too), libisofs
// (as Xfburn calls it) or genisoimage (as K3b runs it); then one line for each kind of change
// that writer makes, KIND<TAB>COUNT<TAB>FIRST-PATH, with KIND one of merged, joliet-shortened,
// joliet-renamed, joliet-left-out and not-utf8. --disc-image=all prints the three sizes, one
// line each, in that order, from the one walk.
#include "core/walk/FolderWalker.h"
#include "core/walk/WalkFailure.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace {

using brimline::image::FindingKind;
using brimline::image::Writer;

constexpr std::array<std::pair<FindingKind, const char*>, 5> kindWords{{
    {FindingKind::merged, "merged"},
    {FindingKind::jolietShortened, "joliet-shortened"},
    {FindingKind::jolietRenamed, "joliet-renamed"},
    {FindingKind::jolietLeftOut, "joliet-left-out"},
    {FindingKind::notUtf8, "not-utf8"},
}};

constexpr std::array<std::pair<Writer, std::string_view>, 3> writerWords{{
    {Writer::xorriso, "xorriso"},
    {Writer::libisofs, "libisofs"},
    {Writer::genisoimage, "genisoimage"},
}};

constexpr unsigned long long sectorBytes = 2048;

// What the command line asks for: the plain totals, one writer's image, or every writer's.
struct Request {
    bool discImage = false;
    std::optional<Writer> writer; // none: every writer
};

std::optional<Request> discImageRequest(std::string_view argument) {
    constexpr std::string_view option = "--disc-image";
    if (argument == option) {
        return Request{true, Writer::xorriso};
    }
    if (!argument.starts_with(option) || argument[option.size()] != '=') {
        return std::nullopt;
    }
    const std::string_view word = argument.substr(option.size() + 1);
    if (word == "all") {
        return Request{true, std::nullopt};
    }
    for (const auto& [writer, name] : writerWords) {
        if (word == name) {
            return Request{true, writer};
        }
    }
    return std::nullopt;
}

// Says on standard error why the writer writes no image, and returns false; true when it does.
bool writes(const brimline::image::DiscImage& image, std::string_view writer) {
    if (image.tooLargeFile) {
        std::fprintf(stderr, "folder-size: %.*s: a file too large for it: it writes no image\n",
                     static_cast<int>(writer.size()), writer.data());
        return false;
    }
    if (image.stopKind != brimline::image::StopKind::none) {
        std::fprintf(stderr, "folder-size: %.*s stops at %s: it writes no image\n",
                     static_cast<int>(writer.size()), writer.data(), image.writerStops.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    int threads = 0;
    Request request;
    constexpr std::string_view threadsOption = "--threads=";
    for (; first < argc; ++first) {
        const std::string_view argument = argv[first];
        if (argument.starts_with(threadsOption)) {
            threads = std::atoi(argv[first] + threadsOption.size());
        } else if (const std::optional<Request> asked = discImageRequest(argument)) {
            request = *asked;
        } else if (argument.starts_with("--disc-image")) {
            std::fprintf(stderr, "folder-size: WRITER is xorriso, libisofs, genisoimage or all\n");
            return 2;
        } else {
            break;
        }
    }
    brimline::FolderWalker walker(threads);
    if (request.discImage) {
        walker.layOutDiscImage();
    }
    for (int i = first; i < argc; ++i) {
        try {
            const std::uint64_t total = walker.totalBytes(argv[i]);
            if (!request.discImage) {
                std::printf("%llu\n", static_cast<unsigned long long>(total));
            }
        } catch (const brimline::WalkFailure& failure) {
            std::fprintf(stderr, "folder-size: %s\n", failure.what());
            return 1;
        }
    }
    if (!request.discImage) {
        return 0;
    }
    const brimline::image::DiscImages images = *walker.discImages();
    if (!request.writer) {
        bool all = true;
        for (const auto& [writer, name] : writerWords) {
            const brimline::image::DiscImage& image = images[static_cast<std::size_t>(writer)];
            if (writes(image, name)) {
                std::printf("%llu\n", static_cast<unsigned long long>(image.sectors) * sectorBytes);
            } else {
                std::printf("-\n");
                all = false;
            }
        }
        return all ? 0 : 1;
    }
    const brimline::image::DiscImage& image = images[static_cast<std::size_t>(*request.writer)];
    if (!writes(image, writerWords[static_cast<std::size_t>(*request.writer)].second)) {
        return 1;
    }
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
