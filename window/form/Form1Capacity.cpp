#include "window/controls/CheckBox.h"
#include "window/controls/CommandButton.h"
#include "window/controls/MessageBox.h"
#include "window/controls/OptionButton.h"
#include "window/controls/PictureBox.h"
#include "window/controls/QtText.h"
#include "window/controls/TextBox.h"
#include "window/form/Form1.h"

namespace brimline {

void Form1::choiceClick(TargetChoice choice) {
    const CustomSizeOutcome outcome =
        chooseTarget(choice, toStdString(m_text1->text()), m_target.unitDivisor);
    applyOutcome(outcome);
    if (!outcome.clearOtherChoices) {
        return;
    }
    for (const TargetChoice other : targetChoices) {
        if (other != choice) {
            option(other)->setValue(false);
        }
    }
}

// Selects a choice in code so that its Click runs. A choice that already shows as selected
// raises no Click of its own, yet the switch of unit relies on the Click to set the limit in
// the new unit: without it a byte limit set by OK would be judged against kilobyte totals.
void Form1::selectChoice(TargetChoice choice) {
    if (option(choice)->value()) {
        choiceClick(choice);
        return;
    }
    option(choice)->setValue(true);
}

// OK applies the custom size without selecting the custom choice.
void Form1::applyClick() {
    applyOutcome(applyCustomSize(toStdString(m_text1->text()), m_target.unitDivisor));
}

// Runs whenever the box is left, changed or not, before the Click of a pressed control. A
// message it shows takes the press that left the box, so that control raises no Click.
LostFocusResult Form1::customSizeLostFocus() {
    const CustomSizeOutcome outcome =
        commitCustomSize(toStdString(m_text1->text()), m_target.unitDivisor);
    applyOutcome(outcome);
    return outcome.message ? LostFocusResult::ShowedMessage : LostFocusResult::Quiet;
}

// The mode follows unitDivisor, not the box: after the user's click the box already shows
// the new value, so setting it raises no second Click.
void Form1::kilobyteToggle() {
    if (m_target.unitDivisor == 1) {
        m_target.unitDivisor = 1024;
        m_check4->setValue(CheckState::On);
    } else {
        m_target.unitDivisor = 1;
        m_check4->setValue(CheckState::Off);
    }
    if (m_target.unitDivisor == 1024) {
        enterKilobyteMode();
    } else {
        leaveKilobyteMode();
    }
}

// The gauge and the choices that set a limit in bytes, in the order the switch changes them
// both ways.
void Form1::setByteControlsUsable(bool usable) {
    m_picture1->setVisible(usable);
    m_picture2->setVisible(usable);
    option(TargetChoice::Custom)->setEnabled(usable);
    option(TargetChoice::Cd650)->setEnabled(usable);
    option(TargetChoice::Cd700)->setEnabled(usable);
}

void Form1::setCustomSizeUsable(bool usable) {
    m_text1->setEnabled(usable);
    m_command1->setEnabled(usable);
}

// Totals only: every choice but "no limit" goes out of use, and "no limit" sets the limit.
void Form1::enterKilobyteMode() {
    setByteControlsUsable(false);
    selectChoice(TargetChoice::NoLimit);
    setCustomSizeUsable(false);
}

// Back to bytes with the 650 MB target and no slot monitored. The choices are cleared once
// more after the Click of the 650 MB choice has cleared them; the custom size is kept but not
// applied.
void Form1::leaveKilobyteMode() {
    setByteControlsUsable(true);
    selectChoice(TargetChoice::Cd650);
    option(TargetChoice::Cd700)->setValue(false);
    option(TargetChoice::NoLimit)->setValue(false);
    option(TargetChoice::Custom)->setEnabled(true);
    option(TargetChoice::Custom)->setValue(false);
    for (CheckBox* monitorBox : m_check1) {
        monitorBox->setValue(CheckState::Off);
    }
    setCustomSizeUsable(true);
}

// First the message, and only when it has been dismissed the text, then the limit.
void Form1::applyOutcome(const CustomSizeOutcome& outcome) {
    if (outcome.message) {
        MessageBox::show(this, toQString(*outcome.message));
    }
    if (outcome.replacementText) {
        m_text1->setText(toQString(*outcome.replacementText));
    }
    if (outcome.newLimit) {
        m_target.limitUnits = *outcome.newLimit;
    }
}

} // namespace brimline
