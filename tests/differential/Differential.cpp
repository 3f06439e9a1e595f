// Checks the disc-image estimate against each writer on the trees of a run of seeds:
// brimline_differential COUNT FIRST-SEED. Prints each difference with its tree shrunk, as a
// script, then how many trees each writer agreed on; ends with 1 when any differed.
#include "tests/support/WriterComparison.h"

#include <array>
#include <cstdio>
#include <exception>
#include <string>

namespace {

using brimline::testkit::differentialCase;
using brimline::testkit::DifferentialCase;
using brimline::testkit::writerName;

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: brimline_differential COUNT FIRST-SEED\n");
        return 2;
    }
    const std::uint64_t count = std::stoull(argv[1]);
    const std::uint64_t first = std::stoull(argv[2]);
    std::array<std::uint64_t, brimline::image::writers.size()> agreed{};
    std::uint64_t unmeasured = 0;
    for (std::uint64_t seed = first; seed < first + count; ++seed) {
        try {
            const DifferentialCase result = differentialCase(seed);
            for (const auto& verdict : result.verdicts) {
                agreed[static_cast<std::size_t>(verdict.writer)] += verdict.agree() ? 1 : 0;
            }
            for (const std::string& report : result.reports) {
                std::printf("--- difference\n%s", report.c_str());
            }
        } catch (const std::exception& error) {
            ++unmeasured;
            std::printf("--- seed %llu: %s\n", static_cast<unsigned long long>(seed), error.what());
        }
        std::fflush(stdout);
    }
    bool allAgreed = unmeasured == 0;
    for (const auto writer : brimline::image::writers) {
        const std::uint64_t agreeing = agreed[static_cast<std::size_t>(writer)];
        std::printf("%s: %llu/%llu agree\n", writerName(writer),
                    static_cast<unsigned long long>(agreeing),
                    static_cast<unsigned long long>(count));
        allAgreed = allAgreed && agreeing == count;
    }
    return allAgreed ? 0 : 1;
}
