// Prints the exact total in bytes of every regular file below each folder argument, one
// line each; on the first folder that cannot be measured, one line on standard error and
// exit status 1. Benchmarks and outside checks compare it with du and find.
//
//   folder-size [--threads=N] FOLDER...
//
// --threads sets how many threads walk each tree (the walker's own choice without it).
#include "core/walk/FolderWalker.h"
#include "core/walk/WalkFailure.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    int first = 1;
    int threads = 0;
    constexpr std::string_view threadsOption = "--threads=";
    if (argc > 1 && std::string_view(argv[1]).starts_with(threadsOption)) {
        threads = std::atoi(argv[1] + threadsOption.size());
        first = 2;
    }
    brimline::FolderWalker walker(threads);
    for (int i = first; i < argc; ++i) {
        try {
            std::printf("%llu\n", static_cast<unsigned long long>(walker.totalBytes(argv[i])));
        } catch (const brimline::WalkFailure& failure) {
            std::fprintf(stderr, "folder-size: %s\n", failure.what());
            return 1;
        }
    }
    return 0;
}
