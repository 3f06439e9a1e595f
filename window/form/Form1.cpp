/*
 * Builds the window in a fixed order: first the frame and font, then every control, the focus
 * order and the start folders. Next come the gauge over the two picture boxes and the measuring
 * cycle, which uses this window as its host. The event wiring and start values come last. Each
 * step reads members that earlier steps filled, so the steps cannot be reordered freely.
 */
#include "window/form/Form1.h"

#include "core/Failure.h"
#include "core/Texts.h"
#include "core/WalkerSizeProvider.h"
#include "window/controls/CheckBox.h"
#include "window/controls/CommandButton.h"
#include "window/controls/DriveList.h"
#include "window/controls/FolderList.h"
#include "window/controls/Image.h"
#include "window/controls/Label.h"
#include "window/controls/MultiLineTextBox.h"
#include "window/controls/OptionButton.h"
#include "window/controls/PictureBox.h"
#include "window/controls/QtText.h"
#include "window/controls/TextBox.h"
#include "window/controls/Timer.h"

namespace brimline {

// Delegates with the walker's provider factory; the other constructor accepts any factory.
Form1::Form1(std::shared_ptr<const DriveCatalog> drives, QWidget* parent)
    : Form1(std::move(drives), WalkerSizeProvider::factory(), parent) {}

Form1::Form1(std::shared_ptr<const DriveCatalog> drives, FolderSizeProviderFactory makeProvider,
             QWidget* parent)
    : QWidget(parent), m_drives(std::move(drives)) {
    setUpWindow();
    createControls();
    setTabOrder();
    openStartFolders();
    // The picture boxes exist only after createControls has run; before that, m_picture1 and
    // m_picture2 are still null.
    m_gauge = std::make_unique<GaugeRenderer>(*m_picture1, *m_picture2);
    CycleHost& host = *this;
    // Needs the gauge built on the line above, and sees this window only through its private
    // CycleHost base.
    m_cycle = std::make_unique<MeasuringCycle>(host, m_target, *m_gauge, std::move(makeProvider));
    connectEvents();
    load();
    // Focus starts on slot 0's drive list, the first control in the tab order set above.
    m_drive1[0]->setFocus(Qt::OtherFocusReason);
}

Form1::~Form1() = default;

// Every drive list starts on the drive of the working folder, and every folder list in the
// folder that is current on it.
void Form1::openStartFolders() {
    for (int slot = 0; slot < slotCount; ++slot) {
        try {
            m_dir1[slot]->setPath(m_drive1[slot]->currentFolder());
        } catch (const Failure&) {
            // A working folder that cannot be listed leaves the list empty until a choice.
        }
    }
}

void Form1::connectEvents() {
    for (int slot = 0; slot < slotCount; ++slot) {
        // Each handler captures its slot by value, so a column's controls act only on that
        // column's index.
        m_drive1[slot]->onChange([this, slot] { driveChange(slot); });
        m_dir1[slot]->onChange([this, slot] { folderChange(slot); });
        m_check1[slot]->onClick([this, slot] { monitorBoxClick(slot); });
        m_label3[slot]->onDrop(
            [this, slot](const QMimeData& dropped) { dropOnLabel(slot, dropped); });
    }
    for (const TargetChoice choice : targetChoices) {
        option(choice)->onClick([this, choice] { choiceClick(choice); });
    }
    m_command1->onClick([this] { applyClick(); });
    // The returned result tells the text box whether a message was shown while it lost focus.
    m_text1->onLostFocus([this] { return customSizeLostFocus(); });
    m_check4->onClick([this] { kilobyteToggle(); });
    m_image1->onMouseDown([this] { startDragOut(); });
    m_check2->onClick([this] { pauseClick(); });
    m_check3->onClick([this] { topmostClick(); });
    m_timer1->onTimer([this] { timerTick(); });
}

void Form1::load() {
    // A divisor of 1 counts in bytes; kilobyte mode switches it to 1024.
    m_target.unitDivisor = 1;
    option(TargetChoice::Cd650)->setValue(true);
    option(TargetChoice::Cd700)->setValue(false);
    option(TargetChoice::NoLimit)->setValue(false);
    // At start, only slot 0's label shows a path; the other slots keep the drop hint set at
    // layout.
    m_label3[0]->setCaption(m_dir1[0]->path());
    m_text2->setText(toQString(texts::aboutCopyright) + toQString(texts::lineBreak) +
                     toQString(texts::lineBreak) + toQString(texts::aboutHomePage));
    // Set after the divisor, because the start-up limit is computed in that unit.
    m_target.limitUnits = startupLimit(m_target.unitDivisor);
    m_gauge->prepare();
    // Zero lets drive and folder list changes update the slots; a drop sets it to -1 while it
    // moves the lists.
    m_suppressListEvents = 0;
}

// The input that the cycle's walks held back reaches the window once the cycle has ended.
void Form1::timerTick() {
    m_cycle->runOnce();
    m_wait.cycleEnded();
}

} // namespace brimline
