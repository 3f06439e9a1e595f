#include "core/MeasuringCycle.h"

#include "core/DiscImageTip.h"
#include "core/Numbers.h"
#include "core/Texts.h"

#include <cmath>
#include <exception>

namespace brimline {

namespace {

// The smallest byte total whose quotient by the unit divisor cannot be shown: it rounds to
// 2,147,483,648 or more. A walk that reaches it may stop, since the slot fails either way.
std::uint64_t unshowableBytes(std::int32_t unitDivisor) {
    return static_cast<std::uint64_t>(std::ceil(2'147'483'647.5 * unitDivisor));
}

// The tip for the folders measured in this cycle: none when no folder was measured or the
// provider lays out no image.
std::string imageTip(FolderSizeProvider* provider, std::int32_t unitDivisor) {
    const std::optional<image::DiscImages> images =
        provider != nullptr ? provider->discImages() : std::nullopt;
    return images ? discImageTip(*images, unitDivisor) : std::string();
}

} // namespace

std::string overflowMessage(const std::string& folderText) {
    std::string message(texts::overflowLead);
    message += folderText;
    message += texts::overflowMiddle;
    message += texts::lineBreak;
    message += texts::overflowPause;
    message += folderText;
    message += texts::overflowTail;
    return message;
}

MeasuringCycle::MeasuringCycle(CycleHost& host, const CapacityTarget& target, GaugeRenderer& gauge,
                               FolderSizeProviderFactory makeProvider)
    : m_host(host), m_target(target), m_gauge(gauge), m_makeProvider(std::move(makeProvider)) {}

void MeasuringCycle::runOnce() {
    const std::int32_t unitDivisor = m_target.unitDivisor;
    const std::string_view unitWord = unitDivisor == 1 ? texts::bytesUnit : texts::kilobytesUnit;
    // Created for the first measured slot, shared by the later ones, released when the cycle
    // ends, after the failure message if there is one. A measurement that the host leaves
    // behind keeps it until that measurement returns.
    std::shared_ptr<FolderSizeProvider> provider;
    std::int32_t totalUnits = 0;
    std::string tip;
    int index = 0;
    try {
        for (; index < slotCount; ++index) {
            const WatchSlot slot(m_host, index);
            const std::string folder = slot.folderText();
            if (folder.empty() || m_host.isDriveRoot(folder)) {
                m_host.setSizeReadout(index, {});
                continue;
            }
            if (!slot.isMonitored()) {
                m_host.setFolderText(index, {});
                m_host.setSizeReadout(index, {});
                continue;
            }
            if (!provider) {
                provider = m_makeProvider();
            }
            const std::uint64_t stopAt = unshowableBytes(unitDivisor);
            const std::optional<double> bytes = m_host.awaitMeasurement(
                [provider, folder, stopAt] { return provider->sizeOfFolder(folder, stopAt); });
            if (!bytes) {
                return; // the program is ending
            }
            const std::int32_t slotUnits = roundToInt32(*bytes / unitDivisor);
            m_host.setSizeReadout(index, GroupedNumber(slotUnits) + std::string(unitWord));
            totalUnits = addInt32(totalUnits, slotUnits);
        }
        tip = imageTip(provider.get(), unitDivisor);
    } catch (const std::exception&) {
        failStop(index);
        return;
    }
    m_host.setVerdictLine(verdictLine(totalUnits, m_target.limitUnits, unitDivisor));
    m_gauge.drawBar(totalUnits);
    m_host.setDiscImageTip(tip);
}

void MeasuringCycle::failStop(int slotIndex) {
    m_host.setDiscImageTip({}); // an estimate of folders that were not all measured would mislead
    m_host.setPauseBox(CheckState::On);
    m_host.stopTimer();
    m_host.setMonitorState(slotIndex, CheckState::Off);
    // Unchecking the box may have put the slot's folder-list path into its folder text: the
    // message names the folder as the slot shows it now.
    const CycleFailure failure{.slotIndex = slotIndex, .folderText = m_host.folderText(slotIndex)};
    m_host.showMessage(overflowMessage(failure.folderText));
}

} // namespace brimline
