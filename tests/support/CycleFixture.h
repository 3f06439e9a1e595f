#pragma once

#include "core/MeasuringCycle.h"
#include "tests/fakes/RecordingCycleHost.h"
#include "tests/fakes/RecordingGaugeSurface.h"

#include <gtest/gtest.h>
#include <string>

namespace brimline::testkit {

// A measuring cycle whose window is a recording host and whose gauge draws on recording
// surfaces of the window's sizes, in byte mode with the start-up limit.
class CycleFixture : public ::testing::Test {
protected:
    CycleFixture() {
        target.unitDivisor = 1;
        target.limitUnits = 650'000'000;
        gauge.prepare();
        bar.operations.clear();
    }

    // Puts a folder into a slot whose read-out still shows an earlier cycle's "old" text.
    void watch(int index, const std::string& folder, CheckState monitorState = CheckState::On) {
        host.slots.at(static_cast<std::size_t>(index)) = {
            .folderText = folder, .monitorState = monitorState, .sizeReadout = "old"};
    }
    const RecordingCycleHost::Slot& slot(int index) const {
        return host.slots.at(static_cast<std::size_t>(index));
    }
    void runCycle(FolderSizeProviderFactory makeProvider) {
        MeasuringCycle cycle(host, target, gauge, std::move(makeProvider));
        cycle.runOnce();
    }

    RecordingCycleHost host;
    CapacityTarget target;
    RecordingGaugeSurface bar{5295.0, 255.0};
    RecordingGaugeSurface strip{5235.0, 135.0};
    GaugeRenderer gauge{bar, strip};
};

} // namespace brimline::testkit
