// Google Benchmark of the names' fast paths against their portable twins (NameFastPaths.h), on
// names as folders hold them: photos, documents, sources and libraries, 4 to 45 bytes. The
// figures beside each fast path come from one run of these, ten repetitions, the medians of
// their processor time.
#include "core/image/NameFastPaths.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace brimline::image;

// Builds 4096 names from a stem, a number from 0 to 9999 and an extension, with a fixed seed of 42
// so that every run and every variant times the same names. For example, "DSC0", 17 and ".jpg"
// give "DSC017.jpg". The empty extension yields names with no dot.
std::vector<std::string> realisticNames() {
    constexpr std::array<std::string_view, 12> stems{
        "IMG_2023",   "DSC0",       "report-final", "index",
        "main",       "README",     "libQt6Core",   "Screenshot 2024-05-14 at 18.3",
        "CMakeLists", "invoice_20", "Track ",       "holiday photos from the lake"};
    constexpr std::array<std::string_view, 12> extensions{".jpg",      ".txt",    ".cpp", ".h",
                                                          ".so.6.4.2", ".tar.gz", "",     ".png",
                                                          ".docx",     ".mp3",    ".md",  ".json"};
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> stem(0, stems.size() - 1);
    std::uniform_int_distribution<std::size_t> extension(0, extensions.size() - 1);
    std::uniform_int_distribution<int> number(0, 9999);
    std::vector<std::string> names;
    for (int count = 0; count < 4096; ++count) {
        names.push_back(std::string(stems[stem(random)]) + std::to_string(number(random)) +
                        std::string(extensions[extension(random)]));
    }
    return names;
}

// Built once, on the first call. That call happens outside the timed loops, so generating the
// names is never measured.
const std::vector<std::string>& names() {
    static const std::vector<std::string> all = realisticNames();
    return all;
}

// The function under test is a template argument, so each variant becomes its own benchmark
// function. The longest possible name is 42 bytes (a 29-byte stem, 4 digits and ".so.6.4.2"),
// which fits the 64-byte buffer.
template <bool (*map)(std::string_view, std::span<char>, std::size_t&)>
void mapNames(benchmark::State& state) {
    std::array<char, 64> out{};
    for (auto _ : state) {
        for (const std::string& name : names()) {
            std::size_t lastDot = 0;
            // DoNotOptimize on the result and on `lastDot`, plus ClobberMemory for the writes into
            // `out`, keep the compiler from dropping the call or its stores.
            benchmark::DoNotOptimize(map(name, out, lastDot));
            benchmark::DoNotOptimize(lastDot);
            benchmark::ClobberMemory();
        }
    }
    // Counting every name as one item makes the report show names per second rather than passes
    // over all 4096.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names().size()));
}

template <std::size_t (*find)(std::string_view)> void findLastDots(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& name : names()) {
            benchmark::DoNotOptimize(find(name));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names().size()));
}

template <AsciiScan (*scan)(std::string_view)> void scanNames(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& name : names()) {
            // Both fields go to DoNotOptimize so that neither part of the scan can be computed
            // away.
            const AsciiScan found = scan(name);
            benchmark::DoNotOptimize(found.ascii);
            benchmark::DoNotOptimize(found.lastDot);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names().size()));
}

// Neighbours in the order of their bytes, as a folder's sort compares them.
template <std::size_t (*differ)(std::string_view, std::string_view)>
void findDifferences(benchmark::State& state) {
    // The copy and sort run before the timed loop. Neighbours in sorted order often share long
    // prefixes, such as two names that both begin with "IMG_2023", so the comparison has to run
    // past their common start.
    std::vector<std::string> sorted = names();
    std::sort(sorted.begin(), sorted.end());
    for (auto _ : state) {
        for (std::size_t k = 1; k < sorted.size(); ++k) {
            benchmark::DoNotOptimize(differ(sorted[k - 1], sorted[k]));
        }
    }
    // There are 4095 neighbouring pairs among 4096 names, so one item is one comparison.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sorted.size() - 1));
}

} // namespace

// The SSE2 variant is registered only when the compiler targets SSE2; the portable and word-based
// variants are always registered.
BENCHMARK(mapNames<fastpath::mapPlainNamePortable>)->Name("names/mapPlainName/portable");
#if defined(__SSE2__)
BENCHMARK(mapNames<fastpath::mapPlainNameSse2>)->Name("names/mapPlainName/sse2");
#endif
BENCHMARK(scanNames<fastpath::scanAsciiPortable>)->Name("names/scanAscii/portable");
BENCHMARK(scanNames<fastpath::scanAsciiWords>)->Name("names/scanAscii/words");
BENCHMARK(findLastDots<fastpath::lastDotOfPortable>)->Name("names/lastDotOf/portable");
BENCHMARK(findLastDots<fastpath::lastDotOfWords>)->Name("names/lastDotOf/words");
BENCHMARK(findDifferences<fastpath::firstDifferencePortable>)
    ->Name("names/firstDifference/portable");
BENCHMARK(findDifferences<fastpath::firstDifferenceWords>)->Name("names/firstDifference/words");
