#include "core/walk/FolderWalker.h"
#include "core/walk/WalkFailure.h"
#include "tests/support/CaseName.h"
#include "tests/support/Crew.h"
#include "tests/support/ProcessTools.h"
#include "tests/support/TemporaryTree.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace brimline {
namespace {

using testkit::CaseName;
using testkit::PrintTo;
using testkit::TemporaryTree;

constexpr std::uint64_t noStop = FolderWalker::noStop;

// Thirty folders of five folders of files: wide enough that every thread of a crew has work.
void buildWideTree(TemporaryTree& tree) {
    for (int top = 0; top < 30; ++top) {
        for (int below = 0; below < 5; ++below) {
            const std::string folder = "t" + std::to_string(top) + "/s" + std::to_string(below);
            tree.folder(folder);
            for (int file = 0; file < 10; ++file) {
                tree.file(folder + "/f" + std::to_string(file), 100);
            }
        }
    }
}

// "failure", "stopped" (at least the bound) or the exact total.
std::string outcome(const std::string& folder, const Crew& crew, std::uint64_t stopAtBytes) {
    try {
        const std::uint64_t total = crew.walker().totalBytes(folder, stopAtBytes);
        return total >= stopAtBytes ? "stopped" : std::to_string(total);
    } catch (const WalkFailure&) {
        return "failure";
    }
}

// --- Every thread stops on the first failure, and no walk leaves anything behind ---

struct LeftoverCase {
    const char* name;
    std::vector<const char*> locked;
    std::uint64_t stopAtBytes;
    const char* outcome; // empty: the exact total of the tree
};

class WalkerLeftovers : public ::testing::TestWithParam<LeftoverCase> {};

// Measured again and again by a child without privileges, so that locked folders stay locked
// and whichever thread meets one ends the walk.
TEST_P(WalkerLeftovers, NoThreadOrDescriptorOutlivesTheWalk) {
    const LeftoverCase& row = GetParam();
    TemporaryTree tree;
    buildWideTree(tree);
    for (const char* folder : row.locked) {
        tree.setMode(folder, 0);
    }
    const std::string expected =
        *row.outcome != '\0' ? row.outcome : std::to_string(tree.fileBytes());
    for (const Crew& crew : crews) {
        SCOPED_TRACE(crew.name);
        const std::string report = runInChild([&] {
            if (!dropPrivileges()) {
                return std::string("child: cannot drop privileges");
            }
            // A helper that a runtime starts with a process's first thread (ThreadSanitizer's
            // background thread) is not the walk's: one thread comes and goes first.
            std::thread([] {}).join();
            const std::size_t descriptors = openDescriptorCount();
            const std::size_t threadsBefore = threadCount();
            std::string outcomes;
            for (int walk = 0; walk < 10; ++walk) {
                const std::string now = outcome(tree.root(), crew, row.stopAtBytes);
                outcomes = now == expected ? expected : now;
                if (now != expected) {
                    break;
                }
            }
            return outcomes + ", descriptors +" +
                   std::to_string(openDescriptorCount() - descriptors) + ", threads +" +
                   std::to_string(settledThreadCount(threadsBefore) - threadsBefore);
        });
        EXPECT_EQ(report, expected + ", descriptors +0, threads +0");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, WalkerLeftovers,
    ::testing::Values(LeftoverCase{"Success", {}, noStop, ""},
                      LeftoverCase{"ShallowLockedFolder", {"t7"}, noStop, "failure"},
                      LeftoverCase{"DeepLockedFolder", {"t29/s4"}, noStop, "failure"},
                      LeftoverCase{"LockedFoldersAcrossTheTree",
                                   {"t3/s1", "t11", "t19/s0", "t26/s3"},
                                   noStop,
                                   "failure"},
                      LeftoverCase{"EarlyStop", {}, 10'000, "stopped"}),
    CaseName());

// --- A low limit on open files ---

// A chain 10,000 deep with a side folder on every level, so that many levels still have a
// folder to visit when the walk comes back up to them.
TEST(WalkerCrew, DeepTreeIsMeasuredUnderALowOpenFilesLimit) {
    TemporaryTree tree;
    tree.chain("", 10'000, 2, true);
    // Room for one thread with two folders open, and for two threads with a few each, beyond
    // whatever the test process holds already.
    for (const std::size_t room : {6U, 24U}) {
        SCOPED_TRACE(std::to_string(room) + " descriptors free");
        const std::string report = runInChild([&] {
            rlimit limits{};
            ::getrlimit(RLIMIT_NOFILE, &limits);
            limits.rlim_cur = openDescriptorCount() + room;
            if (::setrlimit(RLIMIT_NOFILE, &limits) != 0) {
                return std::string("child: cannot lower the limit");
            }
            return outcome(tree.root(), crews[1], noStop);
        });
        EXPECT_EQ(report, std::to_string(tree.fileBytes()));
    }
}

// --- The early stop ---

struct StopCase {
    const char* name;
    std::int64_t boundFromTotal; // the stop bound, relative to the tree's total
    const char* outcome;         // empty: the exact total
};

class WalkerEarlyStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(WalkerEarlyStop, StopsOnlyOnceTheBoundIsReached) {
    TemporaryTree tree;
    buildWideTree(tree);
    const std::uint64_t bound = tree.fileBytes() + GetParam().boundFromTotal;
    const std::string expected =
        *GetParam().outcome != '\0' ? GetParam().outcome : std::to_string(tree.fileBytes());
    for (const Crew& crew : crews) {
        SCOPED_TRACE(crew.name);
        EXPECT_EQ(outcome(tree.root(), crew, bound), expected);
        const std::uint64_t total = crew.walker().totalBytes(tree.root(), bound);
        EXPECT_LE(total, tree.fileBytes());
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, WalkerEarlyStop,
                         ::testing::Values(StopCase{"BoundAboveTheTotal", 1, ""},
                                           StopCase{"BoundAtTheTotal", 0, "stopped"},
                                           StopCase{"BoundFarBelowTheTotal", -140'000, "stopped"}),
                         CaseName());

// The measured folder is listed whole before any folder below it is opened, so a large file in
// it stops the walk before the locked folder beside it is reached. Without a bound the locked
// folder fails the measurement.
TEST(WalkerCrew, EarlyStopComesBeforeTheFoldersBelow) {
    TemporaryTree tree;
    buildWideTree(tree);
    tree.file("image", 3'000'000'000);
    tree.setMode("t0", 0);
    tree.setMode("t15/s2", 0);
    for (const Crew& crew : crews) {
        SCOPED_TRACE(crew.name);
        const std::string report = runInChild([&] {
            if (!dropPrivileges()) {
                return std::string("child: cannot drop privileges");
            }
            return outcome(tree.root(), crew, 2'147'483'648) + " then " +
                   outcome(tree.root(), crew, noStop);
        });
        EXPECT_EQ(report, "stopped then failure");
    }
}

} // namespace
} // namespace brimline
