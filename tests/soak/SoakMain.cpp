// The measuring cycle with the real walker, run over and over on three trees that another
// process keeps changing. Every cycle must end with a total or with the failure stop; whenever
// the changes pause, the total must equal an independent count; and the process must hold as
// many descriptors and threads, and as much memory, after the last cycle as after the tenth.
//
// Usage: brimline-soak [CYCLES]   (1,000 when not given)

#include "core/MeasuringCycle.h"
#include "core/Numbers.h"
#include "core/Texts.h"
#include "core/WalkerSizeProvider.h"
#include "tests/fakes/RecordingCycleHost.h"
#include "tests/fakes/RecordingGaugeSurface.h"
#include "tests/soak/TreeChanger.h"
#include "tests/support/ProcessTools.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ftw.h>
#include <malloc.h>
#include <string>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace brimline::soak {

namespace {

// A cycle on these small trees takes milliseconds; one that runs this long is stuck.
constexpr unsigned hungAfterSeconds = 120;
constexpr int cyclesBeforeFirstFigures = 10;
constexpr int cyclesPerPause = 5;
// The C library keeps memory for reuse in three caches: an arena for each thread that finds
// the others busy, a cache of freed blocks in each thread, and the stacks of ended threads
// (with their thread-local storage). Each fills over the first few hundred cycles and then
// stays, so with them on, resident memory after the last cycle would also count how full they
// had become. The soak runs with them off, so that the figure shows what the program holds.
constexpr std::string_view withoutCaches =
    "glibc.malloc.arena_max=1:glibc.malloc.tcache_count=0:glibc.pthread.stack_cache_size=0";

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer keeps freed memory aside on purpose: resident memory says nothing of a leak.
constexpr bool memoryTellsLeaks = false;
#else
constexpr bool memoryTellsLeaks = true;
#endif

struct ProcessFigures {
    long descriptors = 0;
    long threads = 0;
    long residentKiB = 0;
};

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

// Free heap pages that the allocator keeps for reuse are handed back first, so that the
// memory figure shows what the program holds rather than how the allocator caches.
ProcessFigures figuresNow() {
    ::malloc_trim(0);
    return {static_cast<long>(openDescriptorCount()), static_cast<long>(threadCount()),
            residentKiB()};
}

std::uint64_t countedBytes = 0;

int addRegularFile(const char*, const struct stat* status, int, FTW*) {
    if (S_ISREG(status->st_mode)) {
        countedBytes += static_cast<std::uint64_t>(status->st_size);
    }
    return 0;
}

// The independent count: nftw over the tree, links not followed, regular files only.
std::uint64_t independentCount(const std::string& root) {
    countedBytes = 0;
    if (::nftw(root.c_str(), addRegularFile, 64, FTW_PHYS) != 0) {
        throw std::runtime_error("cannot count " + root);
    }
    return countedBytes;
}

void onHang(int) {
    constexpr char message[] = "soak: a measuring cycle hung\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(3);
}

class Soak {
public:
    explicit Soak(std::vector<std::string> roots) : m_roots(std::move(roots)) {
        m_target.unitDivisor = 1;
        m_target.limitUnits = cd650Bytes;
        m_gauge.prepare();
        rearm();
    }

    // Runs one cycle and says what is wrong with how it ended, or nothing.
    std::string runCycle(bool paused) {
        // The records of the last cycle go, with their storage, so that only what the cycle
        // itself keeps can add to the memory figure: a fresh host that carries over only what
        // the window would keep (the slots, the pause box and the timer).
        testkit::RecordingCycleHost fresh;
        fresh.slots = m_host.slots;
        fresh.pauseBox = m_host.pauseBox;
        fresh.timerEnabled = m_host.timerEnabled;
        m_host = std::move(fresh);
        m_bar.operations = {};
        ::alarm(hungAfterSeconds);
        MeasuringCycle(m_host, m_target, m_gauge, [] {
            return std::make_unique<WalkerSizeProvider>();
        }).runOnce();
        ::alarm(0);
        if (!m_host.messages.empty()) {
            ++m_failureStops;
            std::string fault = failureStopFault();
            rearm();
            return paused && fault.empty() ? "a failure stop on trees that did not change" : fault;
        }
        if (m_host.verdictLine.empty() || m_bar.operations.empty()) {
            return "the cycle ended without a verdict line or a bar";
        }
        return paused ? exactnessFault() : std::string();
    }

    [[nodiscard]] int failureStops() const { return m_failureStops; }

private:
    // Monitoring resumed with every slot watched again, as the user would after a stop.
    void rearm() {
        for (std::size_t slot = 0; slot < m_roots.size(); ++slot) {
            m_host.slots.at(slot) = {.folderText = m_roots[slot], .monitorState = CheckState::On};
        }
        m_host.pauseBox = CheckState::Off;
        m_host.timerEnabled = true;
    }

    // The stop as the rules give it: pause box set, timer stopped, the slot unchecked and one
    // message naming that slot's folder.
    std::string failureStopFault() const {
        for (int slot = 0; slot < slotCount; ++slot) {
            const auto& watched = m_host.slots.at(static_cast<std::size_t>(slot));
            if (watched.monitorState == CheckState::Off) {
                const bool stopped = m_host.pauseBox == CheckState::On && !m_host.timerEnabled &&
                                     m_host.messages.size() == 1 &&
                                     m_host.messages[0] == overflowMessage(watched.folderText);
                return stopped ? std::string() : "a failure stop out of its order";
            }
        }
        return "a message without a failure stop";
    }

    std::string exactnessFault() const {
        std::int64_t total = 0;
        for (std::size_t slot = 0; slot < m_roots.size(); ++slot) {
            const auto bytes = static_cast<std::int64_t>(independentCount(m_roots[slot]));
            total += bytes;
            const std::string expected = GroupedNumber(bytes) + std::string(texts::bytesUnit);
            if (m_host.slots.at(slot).sizeReadout != expected) {
                return "slot " + std::to_string(slot) + " read " +
                       m_host.slots.at(slot).sizeReadout + ", the count is " + expected;
            }
        }
        const std::string expected =
            verdictLine(static_cast<std::int32_t>(total), m_target.limitUnits, 1);
        return m_host.verdictLine == expected
                   ? std::string()
                   : "the verdict read " + m_host.verdictLine + ", the count gives " + expected;
    }

    std::vector<std::string> m_roots;
    testkit::RecordingCycleHost m_host;
    CapacityTarget m_target;
    testkit::RecordingGaugeSurface m_bar{5295.0, 255.0};
    testkit::RecordingGaugeSurface m_strip{5235.0, 135.0};
    GaugeRenderer m_gauge{m_bar, m_strip};
    int m_failureStops = 0;
};

std::string makeWorkFolder() {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/brimline-soak-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a work folder in " + std::string(base));
    }
    return pattern;
}

// The changing process: it dies with the soak.
pid_t startChanger(TreeChanger& changer) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (;;) {
            changer.changeOnce();
        }
    }
    if (child < 0) {
        throw std::runtime_error("cannot start the changing process");
    }
    return child;
}

void pauseChanges(pid_t changer) {
    int status = 0;
    if (::kill(changer, SIGSTOP) != 0 || ::waitpid(changer, &status, WUNTRACED) != changer ||
        !WIFSTOPPED(status)) {
        throw std::runtime_error("cannot pause the changing process");
    }
}

bool cachesAreOff() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return tunables != nullptr &&
           std::string_view(tunables).find(withoutCaches) != std::string::npos;
}

// The C library reads its settings only when a process starts: the soak starts again as a
// fresh process with the caches off, keeping any settings already given. Returns only when
// that fails.
void restartWithoutCaches(char** argv) {
    const char* given = std::getenv("GLIBC_TUNABLES");
    std::string tunables = given != nullptr && *given != '\0' ? std::string(given) + ":" : "";
    tunables += withoutCaches;
    if (::setenv("GLIBC_TUNABLES", tunables.c_str(), 1) == 0) {
        ::execv("/proc/self/exe", argv);
    }
}

int soak(int cycles, const std::string& work) {
    std::vector<std::string> roots;
    for (int slot = 0; slot < slotCount; ++slot) {
        roots.push_back(work + "/tree" + std::to_string(slot));
        std::filesystem::create_directory(roots.back());
    }
    TreeChanger changer(roots, static_cast<std::uint64_t>(::getpid()));
    changer.seedTrees();
    const pid_t changing = startChanger(changer);
    std::signal(SIGALRM, onHang);
    Soak run(roots);
    ProcessFigures first;
    ProcessFigures middle;
    const int firstCycle = std::min(cyclesBeforeFirstFigures, cycles);
    const int middleCycle = (firstCycle + cycles) / 2;
    int pauses = 0;
    std::string fault;
    for (int cycle = 1; cycle <= cycles && fault.empty(); ++cycle) {
        const bool paused = cycle % cyclesPerPause == 0;
        if (paused) {
            pauseChanges(changing);
            ++pauses;
        }
        fault = run.runCycle(paused);
        if (paused) {
            ::kill(changing, SIGCONT);
        }
        if (!fault.empty()) {
            fault = "cycle " + std::to_string(cycle) + ": " + fault;
        }
        if (cycle == firstCycle) {
            first = figuresNow();
        }
        if (cycle == middleCycle) {
            middle = figuresNow();
        }
    }
    ProcessFigures last = figuresNow();
    last.threads = static_cast<long>(settledThreadCount(static_cast<std::size_t>(first.threads)));
    ::kill(changing, SIGKILL);
    ::waitpid(changing, nullptr, 0);
    if (!fault.empty()) {
        std::printf("soak: FAILED at %s\n", fault.c_str());
        return 1;
    }
    const long descriptors = last.descriptors - first.descriptors;
    const long threads = last.threads - first.threads;
    const long memoryKiB = last.residentKiB - first.residentKiB;
    // The heap ends on a page boundary, and where depends on the lengths of the texts the last
    // cycle left behind and on which of the walk threads' arenas took them: with the bytes in
    // use the same, resident memory comes out a few pages up or down between runs. A leak
    // grows with every cycle: by more than a page in each half of the run.
    const long pageKiB = ::sysconf(_SC_PAGESIZE) / 1024;
    const bool grewInBothHalves = middle.residentKiB - first.residentKiB > pageKiB &&
                                  last.residentKiB - middle.residentKiB > pageKiB;
    std::printf("soak: %d failure stops while the trees changed, %d pauses\n", run.failureStops(),
                pauses);
    std::printf("soak: resident memory %ld KiB after cycle %d, %ld KiB after cycle %d, %ld KiB at "
                "the end%s\n",
                first.residentKiB, firstCycle, middle.residentKiB, middleCycle, last.residentKiB,
                memoryTellsLeaks ? "" : " (under a sanitizer, which keeps freed memory aside)");
    std::printf("soak: %d cycles, exact after every pause, descriptors %+ld, threads %+ld, "
                "memory %+ld KiB\n",
                cycles, descriptors, threads, memoryKiB);
    const bool leaks = memoryKiB > pageKiB && grewInBothHalves;
    return descriptors == 0 && threads == 0 && (!leaks || !memoryTellsLeaks) ? 0 : 1;
}

} // namespace

} // namespace brimline::soak

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (cycles < 1) {
        std::fprintf(stderr, "usage: brimline-soak [CYCLES]\n");
        return 2;
    }
    if (!brimline::soak::cachesAreOff()) {
        brimline::soak::restartWithoutCaches(argv);
        std::fprintf(stderr, "soak: cannot start again with the C library's caches off\n");
        return 1;
    }
    const std::string work = brimline::soak::makeWorkFolder();
    int result = 1;
    try {
        result = brimline::soak::soak(cycles, work);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soak: %s\n", error.what());
    }
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    return result;
}
