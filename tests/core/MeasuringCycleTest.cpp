/*
 * Drives MeasuringCycle through a recording host and a fake folder-size provider, checking what
 * one cycle shows: slot readouts, the verdict line, the gauge bar and the disc image tip. A cycle
 * reads every slot and measures the monitored folders through one provider. That provider is
 * created only when some folder is measured and released as the last call. The sizes are summed
 * within 32-bit range before the verdict and bar are shown. A failing measurement or sum pauses
 * monitoring, unchecks the slot and shows one message, leaving the verdict and bar as they were.
 * Later tests show that waiting on another thread changes no call, and that an ending program
 * leaves the cycle mid-way.
 */
#include "core/MeasuringCycle.h"

#include "core/BackgroundMeasurement.h"
#include "core/DiscImageTip.h"
#include "tests/fakes/FakeFolderSizes.h"
#include "tests/fakes/RecordingGaugeSurface.h"
#include "tests/support/CaseName.h"
#include "tests/support/CycleFixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace brimline {
namespace {

using testkit::PrintTo;

using ::testing::ElementsAre;
using testkit::FakeFolderSizes;

class MeasuringCycleTest : public testkit::CycleFixture {
protected:
    // The calls from the first one that matches `first` on, to check an order.
    std::vector<std::string> callsFrom(const std::string& first) const {
        const auto start = std::find(host.calls.begin(), host.calls.end(), first);
        return {start, host.calls.end()};
    }
    // Each cycle gets a fresh factory from the same fake, whose counters and recorded stop point
    // carry over between cycles of one test.
    void runCycle() { CycleFixture::runCycle(sizes.factory()); }

    // Built after the base fixture, so the host it records into already exists.
    FakeFolderSizes sizes{host};
};

TEST_F(MeasuringCycleTest, WithoutFoldersShowsTheVerdictAndBarForZeroAndCreatesNoProvider) {
    runCycle();
    for (int i = 0; i < slotCount; ++i) {
        EXPECT_EQ(slot(i).sizeReadout, "");
    }
    // With nothing measured the sum is zero, so the verdict shows the whole 650,000,000 limit and
    // the green box has zero width.
    EXPECT_EQ(host.verdictLine, "650,000,000バイト、余裕があります");
    EXPECT_THAT(bar.operations,
                ElementsAre("box 0 0 0 255 0x0000FF00", "box 1 0 5295 255 0x8000000F"));
    EXPECT_EQ(sizes.created, 0);
}

TEST_F(MeasuringCycleTest, MeasuresMonitoredSlotsAndShowsTheirSum) {
    watch(0, "/a");
    watch(1, "/b", CheckState::Grey); // the grey state counts as monitored
    watch(2, "/c");
    sizes.set("/a", 1'234'567);
    sizes.set("/b", 400'000'000);
    sizes.set("/c", 0);
    runCycle();

    EXPECT_EQ(slot(0).sizeReadout, "1,234,567バイト");
    EXPECT_EQ(slot(1).sizeReadout, "400,000,000バイト");
    // A zero size prints no digits, leaving only the unit suffix.
    EXPECT_EQ(slot(2).sizeReadout, "バイト");
    // The verdict is the limit less the sum: 650,000,000 − (1,234,567 + 400,000,000 + 0) =
    // 248,765,433.
    EXPECT_EQ(host.verdictLine, "248,765,433バイト、余裕があります");
    EXPECT_EQ(bar.operations.size(), 2U);
    EXPECT_EQ(sizes.created, 1);
    EXPECT_EQ(sizes.released, 1);
    // The provider's release follows every other call of the cycle.
    EXPECT_EQ(host.calls.back(), "provider released");
    EXPECT_EQ(host.pauseBox, CheckState::Off);
    EXPECT_TRUE(host.timerEnabled);
}

TEST_F(MeasuringCycleTest, ClearsAnUnmonitoredSlotAndSkipsADriveRoot) {
    watch(0, "/home/ann/cd", CheckState::Off);
    watch(1, "/media/ann/PHOTOS", CheckState::On);
    host.driveRoots.insert("/media/ann/PHOTOS");
    runCycle();

    // Slot 0, unchecked, loses its folder text and readout. Slot 1, a drive root, keeps its folder
    // but gets an empty readout without a measurement. Slot 2 has no folder, so only its readout
    // is cleared. The verdict comes last.
    EXPECT_EQ(callsFrom("monitorState(0)"),
              (std::vector<std::string>{"monitorState(0)", "setFolderText(0, \"\")",
                                        "setSizeReadout(0, \"\")", "folderText(1)",
                                        "setSizeReadout(1, \"\")", "folderText(2)",
                                        "setSizeReadout(2, \"\")",
                                        "setVerdictLine(\"650,000,000バイト、余裕があります\")"}));
    EXPECT_EQ(slot(1).folderText, "/media/ann/PHOTOS");
    EXPECT_EQ(sizes.created, 0);
}

TEST_F(MeasuringCycleTest, KilobyteModeRoundsHalvesToEven) {
    // Kilobyte mode divides by 1024 and rounds half to even: 1536 gives 1.5→2, 2560 gives 2.5→2,
    // 512 gives 0.5→0, which shows as the bare unit. A zero limit gives the verdict its wording
    // for a total.
    target.unitDivisor = 1024;
    target.limitUnits = 0;
    watch(0, "/a");
    watch(1, "/b");
    watch(2, "/c");
    sizes.set("/a", 1'536);
    sizes.set("/b", 2'560);
    sizes.set("/c", 512);
    runCycle();

    EXPECT_EQ(slot(0).sizeReadout, "2Kバイト");
    EXPECT_EQ(slot(1).sizeReadout, "2Kバイト");
    EXPECT_EQ(slot(2).sizeReadout, "Kバイト");
    EXPECT_EQ(host.verdictLine, "合計は 4Kバイトです");
}

// The walk may stop as soon as its running total cannot be shown any more.
TEST_F(MeasuringCycleTest, TellsTheProviderWhereItMayStop) {
    watch(0, "/a");
    sizes.set("/a", 1);
    runCycle();
    // In bytes the first total that cannot be shown is 2,147,483,647 + 1 = 2,147,483,648.
    EXPECT_EQ(sizes.lastStopAtBytes, 2'147'483'648U);

    target.unitDivisor = 1024;
    runCycle();
    // In kilobytes it is 2,147,483,647.5 × 1024 = 2,199,023,255,040 bytes, the first quotient that
    // rounds, half to even, to 2,147,483,648.
    EXPECT_EQ(sizes.lastStopAtBytes, 2'199'023'255'040U);
}

struct LimitCase {
    const char* name;
    std::int32_t unitDivisor;
    double bytes;
    const char* readout; // empty: the slot fails
};

class SlotConversion : public MeasuringCycleTest,
                       public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SlotConversion, ShowsTheLargestSizeAndFailsBeyondIt) {
    const LimitCase& c = GetParam();
    target.unitDivisor = c.unitDivisor;
    watch(0, "/big");
    sizes.set("/big", c.bytes);
    runCycle();
    // A failing slot keeps the readout the fixture gave it and leads to exactly one message.
    if (*c.readout != '\0') {
        EXPECT_EQ(slot(0).sizeReadout, c.readout);
        EXPECT_TRUE(host.messages.empty());
    } else {
        EXPECT_EQ(slot(0).sizeReadout, "old");
        EXPECT_EQ(host.messages.size(), 1U);
    }
}

// 2,199,023,255,039 / 1024 lies just under 2,147,483,647.5 and rounds down. One byte more reaches
// the half, which rounds to the even 2,147,483,648, past the range.
INSTANTIATE_TEST_SUITE_P(Limits, SlotConversion,
                         ::testing::Values(LimitCase{.name = "largestBytes",
                                                     .unitDivisor = 1,
                                                     .bytes = 2'147'483'647.0,
                                                     .readout = "2,147,483,647バイト"},
                                           LimitCase{.name = "oneByteMore",
                                                     .unitDivisor = 1,
                                                     .bytes = 2'147'483'648.0,
                                                     .readout = ""},
                                           LimitCase{.name = "largestKilobytes",
                                                     .unitDivisor = 1024,
                                                     .bytes = 2'199'023'255'039.0,
                                                     .readout = "2,147,483,647Kバイト"},
                                           LimitCase{.name = "halfKilobyteMore",
                                                     .unitDivisor = 1024,
                                                     .bytes = 2'199'023'255'040.0,
                                                     .readout = ""}),
                         testkit::CaseName{});

TEST_F(MeasuringCycleTest, AnOverflowingSumFailsAfterTheSlotsReadoutIsShown) {
    watch(0, "/one");
    watch(1, "/two");
    watch(2, "/three");
    sizes.set("/one", 1'200'000'000);
    sizes.set("/two", 1'200'000'000);
    sizes.set("/three", 1);
    host.verdictLine = "last verdict";
    // 1,200,000,000 + 1,200,000,000 exceeds 2,147,483,647, so the sum fails at /two after its
    // readout is shown. The cycle then stops before measuring /three and leaves verdict and bar
    // untouched.
    runCycle();

    EXPECT_EQ(slot(0).sizeReadout, "1,200,000,000バイト");
    EXPECT_EQ(slot(1).sizeReadout, "1,200,000,000バイト");
    EXPECT_EQ(slot(2).sizeReadout, "old");
    EXPECT_EQ(slot(1).monitorState, CheckState::Off);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{
                  "フォルダサイズ計算中に /twoでオーバーフローエラーが発生しました。"
                  "\r\n監視を「中止」にします。/twoはフォルダサイズが大きすぎて監視できません"});
    EXPECT_EQ(host.verdictLine, "last verdict");
    EXPECT_TRUE(bar.operations.empty());
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "sizeOfFolder(\"/three\")"), 0);
}

// Unchecking the slot's box in the window may put the folder list's path into the slot: the
// message names what the slot shows after that, and the provider outlives the message.
TEST_F(MeasuringCycleTest, FailureStopPausesUnchecksAndNamesTheFolderInThisOrder) {
    watch(0, "/fine");
    watch(1, "/deleted");
    sizes.set("/fine", 10);
    // The hook runs when the cycle unchecks a slot and rewrites its folder text, so the message
    // reveals whether the folder is read after the uncheck.
    host.onMonitorStateSet = [this](int slotIndex, CheckState) {
        host.slots.at(static_cast<std::size_t>(slotIndex)).folderText = "/list/path";
    };
    // /deleted has no size in the fake, so measuring it fails.
    runCycle();

    EXPECT_EQ(
        callsFrom("setPauseBox(1)"),
        (std::vector<std::string>{
            "setPauseBox(1)", "stopTimer()", "setMonitorState(1, 0)", "folderText(1)",
            "showMessage(\"フォルダサイズ計算中に /list/pathでオーバーフローエラーが発生しました。"
            "\r\n監視を「中止」にします。/list/pathはフォルダサイズが大きすぎて監視できません\")",
            "provider released"}));
    EXPECT_EQ(host.pauseBox, CheckState::On);
    EXPECT_FALSE(host.timerEnabled);
    EXPECT_EQ(slot(0).sizeReadout, "10バイト");
    EXPECT_EQ(slot(1).sizeReadout, "old");
    EXPECT_EQ(sizes.created, 1);
    EXPECT_EQ(sizes.released, 1);
}

TEST_F(MeasuringCycleTest, AProviderThatCannotBeCreatedFailsTheFirstMeasuredSlot) {
    watch(0, "/a", CheckState::Off);
    watch(2, "/c");
    sizes.failCreation();
    // The failed creation is reported against /c, the first slot to be measured, while unchecked
    // slot 0 is cleared as usual.
    runCycle();

    EXPECT_EQ(slot(0).folderText, "");
    EXPECT_EQ(slot(2).monitorState, CheckState::Off);
    ASSERT_EQ(host.messages.size(), 1U);
    EXPECT_NE(host.messages[0].find("/c"), std::string::npos);
    EXPECT_EQ(host.pauseBox, CheckState::On);
}

TEST_F(MeasuringCycleTest, EveryCycleMeasuresAfreshWithItsOwnProvider) {
    watch(0, "/a");
    sizes.set("/a", 100);
    runCycle();
    sizes.set("/a", 200);
    // The second cycle reads 200, not the first cycle's 100, through a new provider.
    runCycle();

    EXPECT_EQ(slot(0).sizeReadout, "200バイト");
    EXPECT_EQ(sizes.created, 2);
    EXPECT_EQ(sizes.released, 2);
}

} // namespace
// --- The disc image tip ---

TEST_F(MeasuringCycleTest, ACompleteCycleShowsTheImageOfTheMeasuredFoldersInTheTip) {
    watch(0, "/a");
    watch(2, "/c");
    sizes.set("/a", 100);
    sizes.set("/c", 200);
    // The tip is built from the provider's disc images with the cycle's unit divisor, 1 in byte
    // mode, and set once for the cycle.
    image::DiscImages discs{image::discImageOf(355'611), image::discImageOf(355'500),
                            image::discImageOf(360'100)};
    discs[0].findings.add(image::FindingKind::jolietShortened, 3, "/a/long name");
    sizes.setImage(discs);
    runCycle();

    ASSERT_EQ(host.tips.size(), 1U);
    EXPECT_EQ(host.tips[0], discImageTip(discs, 1));
}

// Only kilobytes can show a folder that holds such a file; bytes stop the cycle on it.
TEST_F(MeasuringCycleTest, AFileTooLargeForTheImageTellsSoInPlaceOfItsSize) {
    // 5e9 bytes is 4,882,812.5 kilobytes, which rounds to the even 4,882,812 and fits the range.
    target.unitDivisor = 1024;
    watch(0, "/a");
    sizes.set("/a", 5e9);
    const image::DiscImages discs{image::discImageOf(2'441'590, true),
                                  image::discImageOf(2'441'596),
                                  image::discImageOf(2'441'602, true)};
    sizes.setImage(discs);
    runCycle();

    ASSERT_EQ(host.tips.size(), 1U);
    EXPECT_EQ(host.tips[0], discImageTip(discs, 1024));
}

TEST_F(MeasuringCycleTest, NoTipWithoutAMeasuredFolderOrAnEstimate) {
    sizes.setImage(image::DiscImages{});
    // Each cycle sets the tip once: empty both when nothing is measured and when the provider
    // gives no estimate.
    runCycle(); // no folder: no provider, no disc
    watch(0, "/a");
    sizes.set("/a", 100);
    sizes.setImage(std::nullopt);
    runCycle();

    EXPECT_EQ(host.tips, (std::vector<std::string>{"", ""}));
}

TEST_F(MeasuringCycleTest, AFailureStopTakesTheTipAway) {
    watch(0, "/a");
    watch(1, "/missing");
    sizes.set("/a", 100);
    sizes.setImage(image::DiscImages{});
    // /missing fails, and the stopped cycle still sets the tip to empty.
    runCycle();

    EXPECT_EQ(host.tips, std::vector<std::string>{""});
}

} // namespace brimline

// --- How the host waits for a measurement ---

namespace brimline {
namespace {

// A host that measures on a thread of its own and sleeps until the measurement is done, as the
// window does; the cycle it sees must be the plain one, call for call.
class ThreadedWaitHost : public testkit::RecordingCycleHost {
public:
    // Runs the measurement on a BackgroundMeasurement and blocks until it finishes, handing the
    // cycle what result() holds.
    std::optional<double> awaitMeasurement(const std::function<double()>& measure) override {
        BackgroundMeasurement measurement(measure);
        measurement.wait();
        return measurement.result();
    }
};

// A host whose program ends while the measurement of the slot `leaveAt` runs: it keeps that
// measurement, unrun, as a thread would that never returns.
class EndingHost : public testkit::RecordingCycleHost {
public:
    std::optional<double> awaitMeasurement(const std::function<double()>& measure) override {
        // The post-increment compares the count before this call, so leaveAt 1 abandons the second
        // measurement.
        if (measured++ == leaveAt) {
            // Keeping the function keeps what it captured, so the provider stays alive until it is
            // dropped.
            leftBehind = measure;
            // An empty result makes the cycle end at once, as the ending test checks.
            return std::nullopt;
        }
        return measure();
    }
    int leaveAt = 0;
    int measured = 0;
    std::function<double()> leftBehind;
};

// The target and gauge of a cycle in byte mode with the start-up limit.
struct CycleParts {
    // The body runs after all members exist: byte mode with the start-up limit, then the scale is
    // drawn and the bar's record of it dropped.
    CycleParts() {
        target.unitDivisor = 1;
        target.limitUnits = 650'000'000;
        gauge.prepare();
        bar.operations.clear();
    }
    CapacityTarget target;
    testkit::RecordingGaugeSurface bar{5295.0, 255.0};
    testkit::RecordingGaugeSurface strip{5235.0, 135.0};
    // Declared after both surfaces, so they are constructed before the renderer that takes them.
    GaugeRenderer gauge{bar, strip};
};

struct WaitCase {
    std::string name;
    // A negative size gives the path to the slot but not to the fake, so measuring it fails.
    std::vector<std::pair<std::string, double>> sizes; // slots 0, 1, 2; an unlisted size fails
};

class MeasuringCycleWaitTest : public ::testing::TestWithParam<WaitCase> {};

// Fresh parts and provider on each call, so the plain and threaded runs start alike; returns every
// call the host recorded.
std::vector<std::string> callsOfCycle(testkit::RecordingCycleHost& host, const WaitCase& row) {
    CycleParts parts;
    FakeFolderSizes sizes(host);
    for (std::size_t i = 0; i < row.sizes.size(); ++i) {
        host.slots.at(i) = {.folderText = row.sizes[i].first, .monitorState = CheckState::On};
        if (row.sizes[i].second >= 0) {
            sizes.set(row.sizes[i].first, row.sizes[i].second);
        }
    }
    MeasuringCycle(host, parts.target, parts.gauge, sizes.factory()).runOnce();
    return host.calls;
}

TEST_P(MeasuringCycleWaitTest, AWaitOnAnotherThreadChangesNothingInTheCycle) {
    testkit::RecordingCycleHost plain;
    ThreadedWaitHost threaded;
    const std::vector<std::string> expected = callsOfCycle(plain, GetParam());
    // Calls, verdict and messages must equal those of the host that measures inline.
    EXPECT_EQ(callsOfCycle(threaded, GetParam()), expected);
    EXPECT_EQ(threaded.verdictLine, plain.verdictLine);
    EXPECT_EQ(threaded.messages, plain.messages);
}

// One case for each way a cycle ends: all measured, a failed measurement, and an overflowing sum.
INSTANTIATE_TEST_SUITE_P(
    Cycles, MeasuringCycleWaitTest,
    ::testing::Values(WaitCase{.name = "three_folders", .sizes = {{"/a", 1}, {"/b", 2}, {"/c", 3}}},
                      WaitCase{.name = "a_missing_folder", .sizes = {{"/a", 10}, {"/gone", -1}}},
                      WaitCase{.name = "an_overflowing_sum",
                               .sizes = {{"/a", 1'200'000'000}, {"/b", 1'200'000'000}}}),
    testkit::CaseName{});

TEST(MeasuringCycleEndingTest, AProgramEndingDuringAMeasurementEndsTheCycleAtOnceAsItStands) {
    EndingHost host;
    host.leaveAt = 1;
    CycleParts parts;
    FakeFolderSizes sizes(host);
    // Old readouts and verdict show what the ending cycle leaves untouched.
    host.slots[0] = {.folderText = "/a", .monitorState = CheckState::On, .sizeReadout = "old"};
    host.slots[1] = {.folderText = "/stuck", .monitorState = CheckState::On, .sizeReadout = "old"};
    host.slots[2] = {.folderText = "/c", .monitorState = CheckState::On, .sizeReadout = "old"};
    host.verdictLine = "last verdict";
    sizes.set("/a", 10);
    sizes.set("/stuck", 20);
    sizes.set("/c", 30);

    MeasuringCycle(host, parts.target, parts.gauge, sizes.factory()).runOnce();

    EXPECT_EQ(host.slots[0].sizeReadout, "10バイト");
    EXPECT_EQ(host.slots[1].sizeReadout, "old");
    EXPECT_EQ(host.slots[2].sizeReadout, "old");
    EXPECT_EQ(host.verdictLine, "last verdict");
    EXPECT_TRUE(parts.bar.operations.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.pauseBox, CheckState::Off);
    EXPECT_TRUE(host.tips.empty());
    // The measurement left behind still has its provider, and returns when it returns.
    EXPECT_EQ(sizes.released, 0);
    ASSERT_TRUE(host.leftBehind);
    EXPECT_EQ(host.leftBehind(), 20.0);
    // Dropping the kept function releases the provider it held.
    host.leftBehind = nullptr;
    EXPECT_EQ(sizes.released, 1);
}

} // namespace
} // namespace brimline
