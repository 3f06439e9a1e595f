// Google Benchmark of the walker inside the window-free core: one whole measuring cycle with
// three monitored slots, the cycle of the 200,000-file tree waiting on the calling thread and as
// the window waits (the walk on a thread of its own, the caller asleep until it ends), the walk of
// the 200,000-file tree in process by one, two and eight threads, the early stop on the sparse-file
// tree against its full walk, the kernel's cost of one stat, the floor under the walker's cost per
// file, and laying out the disc image of every folder of the 200,000-file tree for all three
// writers, apart from the walk. The trees come from bench-trees, in the folder named by
// BRIMLINE_BENCH_TREES.
#include "core/BackgroundMeasurement.h"
#include "core/CapacityTarget.h"
#include "core/GaugeRenderer.h"
#include "core/MeasuringCycle.h"
#include "core/WalkerSizeProvider.h"
#include "core/image/FolderLayout.h"
#include "core/walk/FolderWalker.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace brimline;

std::string treePath(const char* name) {
    const char* base = std::getenv("BRIMLINE_BENCH_TREES");
    return std::string(base != nullptr ? base : "/var/tmp/brimline-bench") + "/" + name;
}

// Three monitored slots; what the cycle shows is kept only to tell a failed cycle.
class BenchHost : public CycleHost {
public:
    explicit BenchHost(std::array<std::string, slotCount> folders)
        : m_folders(std::move(folders)) {}

    [[nodiscard]] bool failed() const { return m_failed; }

    std::string folderText(int slot) override { return m_folders.at(slot); }
    CheckState monitorState(int) override { return CheckState::On; }
    void setFolderText(int, const std::string&) override {}
    void setSizeReadout(int, const std::string&) override {}
    void setVerdictLine(const std::string&) override {}
    void setDiscImageTip(const std::string&) override {}
    void setPauseBox(CheckState) override { m_failed = true; }
    void stopTimer() override {}
    void setMonitorState(int, CheckState) override {}
    void showMessage(const std::string&) override {}
    bool isDriveRoot(const std::string&) override { return false; }

private:
    std::array<std::string, slotCount> m_folders;
    bool m_failed = false;
};

// The window's way of waiting, without the window: each measurement on a thread of its own
// while the asking thread sleeps until it has ended.
class ThreadedWaitHost : public BenchHost {
public:
    using BenchHost::BenchHost;

    std::optional<double> awaitMeasurement(const std::function<double()>& measure) override {
        BackgroundMeasurement measurement(measure);
        measurement.wait();
        return measurement.result();
    }
};

class BlankSurface : public GaugeSurface {
public:
    void clear() override {}
    void filledBox(float, float, float, float, Colour) override {}
    void relativeLine(float, float, float, float, Colour) override {}
    void textPosition(float, float) override {}
    void fontSize(float) override {}
    void print(std::string_view) override {}
    [[nodiscard]] double outerWidth() const override { return 6000; }
    [[nodiscard]] double outerHeight() const override { return 300; }
};

void runCycles(benchmark::State& state, BenchHost& host) {
    const CapacityTarget target{650'000'000, 1};
    BlankSurface bar;
    BlankSurface strip;
    GaugeRenderer gauge(bar, strip);
    gauge.prepare();
    MeasuringCycle cycle(host, target, gauge,
                         [] { return std::make_unique<WalkerSizeProvider>(); });
    for (auto _ : state) {
        cycle.runOnce();
    }
    if (host.failed()) {
        state.SkipWithError("the cycle failed: are the trees made?");
    }
}

void measuringCycle(benchmark::State& state) {
    BenchHost host({treePath("tree200k"), treePath("flat100k"), treePath("chain10k")});
    runCycles(state, host);
}

void cycle200kPlainWait(benchmark::State& state) {
    BenchHost host({treePath("tree200k"), "", ""});
    runCycles(state, host);
}

void cycle200kWindowsWait(benchmark::State& state) {
    ThreadedWaitHost host({treePath("tree200k"), "", ""});
    runCycles(state, host);
}

void walk(benchmark::State& state, const char* tree, std::uint64_t stopAtBytes, int threads = 0) {
    const std::string folder = treePath(tree);
    FolderWalker walker(threads);
    for (auto _ : state) {
        benchmark::DoNotOptimize(walker.totalBytes(folder, stopAtBytes));
    }
}

void walk200k(benchmark::State& state) {
    walk(state, "tree200k", FolderWalker::noStop, static_cast<int>(state.range(0)));
}

void sparseFullWalk(benchmark::State& state) {
    walk(state, "sparse5g", FolderWalker::noStop);
}

// The bound that the cycle passes in byte mode: the smallest total it cannot show.
void sparseEarlyStop(benchmark::State& state) {
    walk(state, "sparse5g", 2'147'483'648);
}

// One fstatat of a file in a warm folder, taken in turn over the 100,000 files of flat100k.
void statOneFile(benchmark::State& state) {
    const std::string folder = treePath("flat100k");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || names.empty()) {
        state.SkipWithError("no flat100k: are the trees made?");
        return;
    }
    std::size_t next = 0;
    struct stat status {};
    for (auto _ : state) {
        ::fstatat(descriptor, names[next].c_str(), &status, AT_SYMLINK_NOFOLLOW);
        benchmark::DoNotOptimize(status.st_size);
        next = next + 1 == names.size() ? 0 : next + 1;
    }
    ::close(descriptor);
}

// The listings of every folder of a tree: names and kinds, as a walk hands them to the layout.
struct Listing {
    std::vector<std::string> names;
    std::vector<image::Entry> entries;
};

std::vector<Listing> listingsOf(const std::string& tree) {
    std::vector<Listing> listings;
    std::vector<std::filesystem::path> folders{tree};
    while (!folders.empty()) {
        const std::filesystem::path folder = folders.back();
        folders.pop_back();
        Listing& listing = listings.emplace_back();
        std::vector<image::EntryKind> kinds;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            listing.names.push_back(entry.path().filename());
            kinds.push_back(entry.is_directory() ? image::EntryKind::folder
                                                 : image::EntryKind::file);
            if (entry.is_directory()) {
                folders.push_back(entry.path());
            }
        }
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            listing.entries.push_back({listing.names[k], kinds[k], {}, false});
        }
    }
    return listings;
}

void layOut200k(benchmark::State& state) {
    const std::vector<Listing> listings = listingsOf(treePath("tree200k"));
    image::FolderLayout layout;
    for (auto _ : state) {
        for (const Listing& listing : listings) {
            benchmark::DoNotOptimize(layout.layOut(listing.entries, {}, false).sectors);
        }
    }
}

} // namespace

BENCHMARK(measuringCycle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cycle200kPlainWait)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cycle200kWindowsWait)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(walk200k)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sparseFullWalk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sparseEarlyStop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(statOneFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(layOut200k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
