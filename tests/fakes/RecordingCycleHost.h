#pragma once

#include "core/MeasuringCycle.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace brimline::testkit {

// A window-free host: holds the three slots, the verdict, the pause box and the timer, and
// records every call in order. A test decides what the window's nested events do through
// the two hooks.
class RecordingCycleHost : public CycleHost {
public:
    struct Slot {
        std::string folderText;
        CheckState monitorState = CheckState::Off;
        std::string sizeReadout{};
    };

    std::string folderText(int slot) override;
    CheckState monitorState(int slot) override;
    void setFolderText(int slot, const std::string& text) override;
    void setSizeReadout(int slot, const std::string& text) override;
    void setVerdictLine(const std::string& text) override;
    void setDiscImageTip(const std::string& text) override;
    void setPauseBox(CheckState state) override;
    void stopTimer() override;
    void setMonitorState(int slot, CheckState state) override;
    void showMessage(const std::string& text) override;
    bool isDriveRoot(const std::string& folderText) override;

    // Records a line in the same log, for fakes that take part in the cycle (the provider).
    void record(std::string line) { calls.push_back(std::move(line)); }

    std::array<Slot, slotCount> slots{};
    std::string verdictLine;
    CheckState pauseBox = CheckState::Off;
    bool timerEnabled = true;
    std::vector<std::string> messages;
    std::set<std::string> driveRoots;
    std::vector<std::string> calls;
    // Every tip set, in order; kept apart from the call log, whose order the tip does not touch.
    std::vector<std::string> tips;

    // What the window does when the cycle sets a monitor box: by default nothing more.
    std::function<void(int slot, CheckState state)> onMonitorStateSet;
};

} // namespace brimline::testkit
