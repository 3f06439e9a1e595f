// Checks the disc-image estimate against each writer on the trees of a run of seeds:
// brimline_differential COUNT FIRST-SEED [SHRUNK-OF-A-KIND]. Prints each difference with its
// tree shrunk, as a script, then how many trees each writer agreed on; ends with 1 when any
// differed. Shrinking costs far more than finding, and most differences of a long run are of a
// few kinds: given SHRUNK-OF-A-KIND, only that many of each kind (differenceKind) are shrunk,
// and the others are reported by their seed.
#include "tests/support/WriterComparison.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <string>

namespace {

using brimline::testkit::differentialCase;
using brimline::testkit::DifferentialCase;
using brimline::testkit::writerName;

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: brimline_differential COUNT FIRST-SEED [SHRUNK-OF-A-KIND]\n");
        return 2;
    }
    const std::uint64_t count = std::stoull(argv[1]);
    const std::uint64_t first = std::stoull(argv[2]);
    const std::uint64_t ofAKind = argc == 4 ? std::stoull(argv[3]) : UINT64_MAX;
    std::map<std::string, std::uint64_t> kinds; // the differences found of each kind
    const auto shrinks = [&](const brimline::testkit::WriterVerdict& verdict) {
        return kinds[brimline::testkit::differenceKind(verdict)]++ < ofAKind;
    };
    std::array<std::uint64_t, brimline::image::writers.size()> agreed{};
    std::uint64_t unmeasured = 0;
    for (std::uint64_t seed = first; seed < first + count; ++seed) {
        try {
            const DifferentialCase result = differentialCase(seed, shrinks);
            for (const auto& verdict : result.verdicts) {
                agreed[brimline::image::placeOf(verdict.writer)] += verdict.agree() ? 1 : 0;
            }
            for (const std::string& report : result.reports) {
                std::printf("--- difference\n%s", report.c_str());
            }
        } catch (const std::exception& error) {
            ++unmeasured;
            std::printf("--- seed %llu: %s\n", static_cast<unsigned long long>(seed), error.what());
        }
        if ((seed - first + 1) % 100 == 0) {
            std::printf("after %llu trees:", static_cast<unsigned long long>(seed - first + 1));
            for (const auto writer : brimline::image::writers) {
                std::printf(
                    " %s %llu agree", writerName(writer),
                    static_cast<unsigned long long>(agreed[brimline::image::placeOf(writer)]));
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    bool allAgreed = unmeasured == 0;
    for (const auto writer : brimline::image::writers) {
        const std::uint64_t agreeing = agreed[brimline::image::placeOf(writer)];
        std::printf("%s: %llu/%llu agree\n", writerName(writer),
                    static_cast<unsigned long long>(agreeing),
                    static_cast<unsigned long long>(count));
        allAgreed = allAgreed && agreeing == count;
    }
    for (const auto& [kind, found] : kinds) {
        std::printf("%s: %llu\n", kind.c_str(), static_cast<unsigned long long>(found));
    }
    return allAgreed ? 0 : 1;
}
