#include "core/MeasuringCycle.h"
#include "core/WalkerSizeProvider.h"
#include "tests/support/CaseName.h"
#include "tests/support/CycleFixture.h"
#include "tests/support/TemporaryTree.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace brimline {
namespace {

using testkit::CaseName;
using testkit::PrintTo;
using testkit::TemporaryTree;

// The real walker inside a measuring cycle whose window is a recording fake.
class WalkerCycleTest : public testkit::CycleFixture {
protected:
    void watch(int index, const std::string& relative) {
        CycleFixture::watch(index, tree.path(relative));
    }
    void runCycle() {
        CycleFixture::runCycle([] { return std::make_unique<WalkerSizeProvider>(); });
    }
    // The failure stop for the slot that watches `relative`: paused, unchecked, named.
    void expectFailureStop(int slotIndex, const std::string& relative) {
        EXPECT_EQ(host.messages, std::vector<std::string>{overflowMessage(tree.path(relative))});
        EXPECT_EQ(host.pauseBox, CheckState::On);
        EXPECT_FALSE(host.timerEnabled);
        EXPECT_EQ(slot(slotIndex).monitorState, CheckState::Off);
        EXPECT_EQ(host.verdictLine, "last verdict");
    }

    TemporaryTree tree;
};

struct SparseCase {
    const char* name;
    std::int32_t unitDivisor;
    std::uint64_t bytes;
    const char* readout; // empty: the slot fails
};

class SparseFileCycle : public WalkerCycleTest, public ::testing::WithParamInterface<SparseCase> {};

// A sparse file of the largest size that can be shown is measured; one that is a byte (or half
// a kilobyte) larger fails the slot, whether or not the walk stopped at the bound.
TEST_P(SparseFileCycle, LargestShownSizeIsMeasuredAndOneMoreFails) {
    const SparseCase& row = GetParam();
    target.unitDivisor = row.unitDivisor;
    tree.folder("slot0/inner");
    tree.file("slot0/inner/image", row.bytes);
    watch(0, "slot0");
    host.verdictLine = "last verdict";
    runCycle();
    if (*row.readout != '\0') {
        EXPECT_EQ(slot(0).sizeReadout, row.readout);
        EXPECT_TRUE(host.messages.empty());
        EXPECT_NE(host.verdictLine, "last verdict");
    } else {
        EXPECT_EQ(slot(0).sizeReadout, "old");
        expectFailureStop(0, "slot0");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SparseFileCycle,
                         ::testing::Values(SparseCase{.name = "LargestBytes",
                                                      .unitDivisor = 1,
                                                      .bytes = 2'147'483'647,
                                                      .readout = "2,147,483,647バイト"},
                                           SparseCase{.name = "OneByteMore",
                                                      .unitDivisor = 1,
                                                      .bytes = 2'147'483'648,
                                                      .readout = ""},
                                           SparseCase{.name = "LargestKilobytes",
                                                      .unitDivisor = 1024,
                                                      .bytes = 2'199'023'255'039,
                                                      .readout = "2,147,483,647Kバイト"},
                                           SparseCase{.name = "HalfKilobyteMore",
                                                      .unitDivisor = 1024,
                                                      .bytes = 2'199'023'255'040,
                                                      .readout = ""}),
                         CaseName());

// Each slot fits on its own, so each is measured whole and shown before the sum overflows.
TEST_F(WalkerCycleTest, SlotsThatOverflowOnlyTogetherAreBothShownBeforeTheFailure) {
    tree.folder("slot0");
    tree.folder("slot1");
    tree.file("slot0/image", 1'200'000'000);
    tree.file("slot0/more", 34'567);
    tree.file("slot1/image", 1'200'000'000);
    watch(0, "slot0");
    watch(1, "slot1");
    host.verdictLine = "last verdict";
    runCycle();
    EXPECT_EQ(slot(0).sizeReadout, "1,200,034,567バイト");
    EXPECT_EQ(slot(1).sizeReadout, "1,200,000,000バイト");
    expectFailureStop(1, "slot1");
}

TEST_F(WalkerCycleTest, DeletedFolderFailsItsSlot) {
    tree.folder("slot0");
    tree.file("slot0/file", 10);
    watch(0, "slot0");
    watch(1, "slot1");
    host.verdictLine = "last verdict";
    runCycle();
    EXPECT_EQ(slot(0).sizeReadout, "10バイト");
    EXPECT_EQ(slot(1).sizeReadout, "old");
    expectFailureStop(1, "slot1");
}

} // namespace
} // namespace brimline
