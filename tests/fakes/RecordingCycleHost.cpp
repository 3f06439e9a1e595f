/*
 * Each override writes a line describing its call into calls before changing the matching field,
 * so a test checks both the order of calls and the state they leave. Slot indexes go through at(),
 * so an index outside the slot array, negative ones included, throws std::out_of_range.
 */
#include "tests/fakes/RecordingCycleHost.h"

namespace brimline::testkit {

std::string RecordingCycleHost::folderText(int slot) {
    record("folderText(" + std::to_string(slot) + ")");
    return slots.at(static_cast<std::size_t>(slot)).folderText;
}

CheckState RecordingCycleHost::monitorState(int slot) {
    record("monitorState(" + std::to_string(slot) + ")");
    return slots.at(static_cast<std::size_t>(slot)).monitorState;
}

void RecordingCycleHost::setFolderText(int slot, const std::string& text) {
    record("setFolderText(" + std::to_string(slot) + ", \"" + text + "\")");
    slots.at(static_cast<std::size_t>(slot)).folderText = text;
}

void RecordingCycleHost::setSizeReadout(int slot, const std::string& text) {
    record("setSizeReadout(" + std::to_string(slot) + ", \"" + text + "\")");
    slots.at(static_cast<std::size_t>(slot)).sizeReadout = text;
}

void RecordingCycleHost::setVerdictLine(const std::string& text) {
    record("setVerdictLine(\"" + text + "\")");
    verdictLine = text;
}

// Tips are kept in their own list and not in calls, so setting a tip never shifts the call order a
// test compares.
void RecordingCycleHost::setDiscImageTip(const std::string& text) {
    tips.push_back(text);
}

void RecordingCycleHost::setPauseBox(CheckState state) {
    // The state is written as its integer value, as it is in setMonitorState.
    record("setPauseBox(" + std::to_string(static_cast<int>(state)) + ")");
    pauseBox = state;
}

void RecordingCycleHost::stopTimer() {
    record("stopTimer()");
    timerEnabled = false;
}

void RecordingCycleHost::setMonitorState(int slot, CheckState state) {
    record("setMonitorState(" + std::to_string(slot) + ", " +
           std::to_string(static_cast<int>(state)) + ")");
    slots.at(static_cast<std::size_t>(slot)).monitorState = state;
    // The new state is stored before the hook runs, so the hook sees it and may call back into the
    // host; those calls are logged after this one.
    if (onMonitorStateSet) {
        onMonitorStateSet(slot, state);
    }
}

void RecordingCycleHost::showMessage(const std::string& text) {
    record("showMessage(\"" + text + "\")");
    messages.push_back(text);
}

// Not logged; it checks for an exact string match against driveRoots.
bool RecordingCycleHost::isDriveRoot(const std::string& folderText) {
    return driveRoots.contains(folderText);
}

} // namespace brimline::testkit
