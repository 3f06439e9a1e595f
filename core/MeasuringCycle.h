#pragma once

#include "core/CapacityTarget.h"
#include "core/CheckState.h"
#include "core/FolderSizeProvider.h"
#include "core/GaugeRenderer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace brimline {

inline constexpr int slotCount = 3;

// What the measuring cycle reads from and writes to the window. The window binds each
// operation to its controls; tests record the calls.
class CycleHost {
public:
    virtual ~CycleHost() = default;

    [[nodiscard]] virtual std::string folderText(int slot) = 0;
    [[nodiscard]] virtual CheckState monitorState(int slot) = 0;
    virtual void setFolderText(int slot, const std::string& text) = 0;
    virtual void setSizeReadout(int slot, const std::string& text) = 0;
    virtual void setVerdictLine(const std::string& text) = 0;
    // The tool tip and accessible description of the verdict line and the bar; empty for none.
    virtual void setDiscImageTip(const std::string& text) = 0;
    virtual void setPauseBox(CheckState state) = 0;
    virtual void stopTimer() = 0;
    virtual void setMonitorState(int slot, CheckState state) = 0;
    // Modal; returns when the user has dismissed the message.
    virtual void showMessage(const std::string& text) = 0;
    // A drive root is shown but never measured; the window knows which paths are roots.
    [[nodiscard]] virtual bool isDriveRoot(const std::string& folderText) = 0;

    // Runs one measurement to its end and returns the size it gave, or throws what it threw.
    // This plain wait measures on the calling thread. A window's host measures on another
    // thread and keeps its window alive meanwhile; it returns nothing when the program ends
    // before the measurement does, and the cycle then stops at once, changing nothing more.
    [[nodiscard]] virtual std::optional<double>
    awaitMeasurement(const std::function<double()>& measure) {
        return measure();
    }
};

// One watch slot, seen through the host: the folder text and the monitor state.
class WatchSlot {
public:
    WatchSlot(CycleHost& host, int index) : m_host(host), m_index(index) {}

    [[nodiscard]] std::string folderText() const { return m_host.folderText(m_index); }
    // Every state but Off, the grey state included, counts as monitored.
    [[nodiscard]] bool isMonitored() const {
        return m_host.monitorState(m_index) != CheckState::Off;
    }

private:
    CycleHost& m_host;
    int m_index;
};

// What the failure stop works with: the slot being handled and its folder text, read after
// the slot's monitor box has been cleared.
struct CycleFailure {
    int slotIndex = 0;
    std::string folderText;
};

// One tick of the 2000 ms timer: measure the monitored slots, show each size and the
// verdict, draw the bar; on any failure pause monitoring and name the folder.
class MeasuringCycle {
public:
    MeasuringCycle(CycleHost& host, const CapacityTarget& target, GaugeRenderer& gauge,
                   FolderSizeProviderFactory makeProvider);

    void runOnce();

private:
    void failStop(int slotIndex);

    CycleHost& m_host;
    const CapacityTarget& m_target;
    GaugeRenderer& m_gauge;
    FolderSizeProviderFactory m_makeProvider;
};

// The failure message for a folder text.
[[nodiscard]] std::string overflowMessage(const std::string& folderText);

} // namespace brimline
