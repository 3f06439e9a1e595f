// Prints the exact total in bytes of every regular file below each folder argument, one
// line each; on the first folder that cannot be measured, one line on standard error and
// exit status 1. Benchmarks and outside checks compare it with du and find.
#include "core/Failure.h"
#include "core/FolderWalker.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    brimline::FolderWalker walker;
    for (int i = 1; i < argc; ++i) {
        try {
            std::printf("%llu\n", static_cast<unsigned long long>(walker.totalBytes(argv[i])));
        } catch (const brimline::Failure& failure) {
            std::fprintf(stderr, "folder-size: %s\n", failure.what());
            return 1;
        }
    }
    return 0;
}
