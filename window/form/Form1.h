/*
 * Declares the window class, whose members are defined across the Form1 source files by concern:
 * construction, layout, slot registration, capacity target, drag-out, window options and the cycle
 * host. Controls are created with the window or its frame as Qt parent and kept here as plain
 * pointers, with one array per kind of control in the slot columns. The gauge and the cycle are
 * owned outright. The public getters give read-only views of the target, the list-event guard and
 * the gauge size.
 */
#pragma once

#include "core/CapacityTarget.h"
#include "core/GaugeRenderer.h"
#include "core/MeasuringCycle.h"
#include "platform/DriveCatalog.h"
#include "window/dragout/FolderDragData.h"
#include "window/form/LiveWait.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

class QMimeData;

namespace brimline {

// These are only declared here; each source file that uses a control includes that control's
// header.
class CheckBox;
class CommandButton;
class DriveList;
class FolderList;
class Frame;
class Image;
class Label;
class MultiLineTextBox;
class OptionButton;
class PictureBox;
class TextBox;
class Timer;
// An enum class has a fixed underlying type, so it can be declared here and still be returned by
// value from customSizeLostFocus.
enum class LostFocusResult;

// The one window of Brimline: three watch slots, the gauge, the capacity target and the
// window options. Every control carries its name as its object name ("Check1(0)",
// "Picture1", "Timer1", ...). The measuring cycle reads and writes the window through the
// controls, as its host.
class Form1 : public QWidget, private CycleHost {
    Q_OBJECT

public:
    // Measures folders with the walker's provider factory.
    explicit Form1(std::shared_ptr<const DriveCatalog> drives, QWidget* parent = nullptr);
    // The same window measuring its folders with the given provider in place of the walker.
    Form1(std::shared_ptr<const DriveCatalog> drives, FolderSizeProviderFactory makeProvider,
          QWidget* parent = nullptr);
    ~Form1() override;
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    [[nodiscard]] const CapacityTarget& capacity() const { return m_target; }
    // Nonzero while a drop moves a slot's drive and folder lists; the change handlers return at
    // once while it is set.
    [[nodiscard]] std::int16_t suppressListEvents() const { return m_suppressListEvents; }
    [[nodiscard]] std::int32_t gaugeWidth() const { return m_gauge->gaugeWidth(); }
    [[nodiscard]] std::int32_t gaugeHeight() const { return m_gauge->gaugeHeight(); }

private:
    // Layout and start-up.
    void setUpWindow();
    void createControls();
    void createSlotColumn(int slot);
    void createTopStrip();
    void createGauge();
    void createTargetArea();
    void setTabOrder();
    void openStartFolders();
    void placeOnScreen(const QRect& client);
    void connectEvents();
    void load();
    void timerTick();

    // Folder registration per slot.
    void driveChange(int slot);
    void folderChange(int slot);
    void monitorBoxClick(int slot);
    void dropOnLabel(int slot, const QMimeData& dropped);

    // Capacity target and unit.
    void choiceClick(TargetChoice choice);
    void selectChoice(TargetChoice choice);
    // choiceIndex maps a choice to its place in m_option1, which is the same index that names the
    // button.
    [[nodiscard]] OptionButton* option(TargetChoice choice) const {
        return m_option1[choiceIndex(choice)];
    }
    OptionButton* createOption(QWidget* parent, TargetChoice choice, const QRect& geometry,
                               std::string_view caption);
    void applyClick();
    LostFocusResult customSizeLostFocus();
    void kilobyteToggle();
    void enterKilobyteMode();
    void leaveKilobyteMode();
    void setByteControlsUsable(bool usable);
    void setCustomSizeUsable(bool usable);
    void applyOutcome(const CustomSizeOutcome& outcome);

    // Drag-out of the watched folders.
    void startDragOut();
    [[nodiscard]] DragSlot dragSlot(int slot) const;

    // Window options.
    void pauseClick();
    void topmostClick();
    void setStaysOnTop(bool onTop);

    // CycleHost
    [[nodiscard]] std::string folderText(int slot) override;
    [[nodiscard]] CheckState monitorState(int slot) override;
    void setFolderText(int slot, const std::string& text) override;
    void setSizeReadout(int slot, const std::string& text) override;
    void setVerdictLine(const std::string& text) override;
    void setDiscImageTip(const std::string& text) override;
    void setPauseBox(CheckState state) override;
    void stopTimer() override;
    void setMonitorState(int slot, CheckState state) override;
    void showMessage(const std::string& text) override;
    [[nodiscard]] bool isDriveRoot(const std::string& folderText) override;
    [[nodiscard]] std::optional<double>
    awaitMeasurement(const std::function<double()>& measure) override;

    // Shared with every drive list and used to tell whether a folder is a drive root.
    std::shared_ptr<const DriveCatalog> m_drives;
    // unitDivisor is 1 for bytes or 1024 in kilobyte mode; limitUnits holds the limit in that
    // unit.
    CapacityTarget m_target;
    std::int16_t m_suppressListEvents = 0;

    // Indexed by slot and filled by createSlotColumn; the window owns them as their Qt parent. The
    // empty braces start every entry as null.
    std::array<CheckBox*, slotCount> m_check1{};
    std::array<Label*, slotCount> m_label3{};
    std::array<Label*, slotCount> m_label1{};
    std::array<DriveList*, slotCount> m_drive1{};
    std::array<FolderList*, slotCount> m_dir1{};
    CheckBox* m_check2 = nullptr;
    CheckBox* m_check3 = nullptr;
    CheckBox* m_check4 = nullptr;
    Image* m_image1 = nullptr;
    Label* m_label4 = nullptr;
    Label* m_label2 = nullptr;
    PictureBox* m_picture1 = nullptr;
    PictureBox* m_picture2 = nullptr;
    Frame* m_frame1 = nullptr;
    // Indexed by choiceIndex. The 650 MB button sits inside the frame; the other choices sit on
    // the window itself.
    std::array<OptionButton*, targetChoices.size()> m_option1{};
    TextBox* m_text1 = nullptr;
    CommandButton* m_command1 = nullptr;
    MultiLineTextBox* m_text2 = nullptr;
    Timer* m_timer1 = nullptr;

    // Shared by the timer tick, showMessage and awaitMeasurement.
    LiveWait m_wait;
    // Declared before m_cycle, so it is destroyed after the cycle that was built on it.
    std::unique_ptr<GaugeRenderer> m_gauge;
    std::unique_ptr<MeasuringCycle> m_cycle;
};

} // namespace brimline
