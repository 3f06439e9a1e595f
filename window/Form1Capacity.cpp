/*
 * A click on a target choice goes to chooseTarget with the text box's contents and the unit
 * divisor, and the outcome it returns updates the window.
 */
#include "window/Form1.h"
#include "window/MessageBox.h"
#include "window/OptionButton.h"
#include "window/QtText.h"
#include "window/TextBox.h"

namespace brimline {

void Form1::choiceClick(int choice) {
    const CustomSizeOutcome outcome = chooseTarget(
        static_cast<TargetChoice>(choice), toStdString(m_text1->text()), m_target.unitDivisor);
    applyOutcome(outcome);
    // When the outcome asks it, every other option is set off, so that only the clicked choice
    // stays on.
    if (!outcome.clearOtherChoices) {
        return;
    }
    for (int other = 0; other < static_cast<int>(m_option1.size()); ++other) {
        if (other != choice) {
            m_option1[other]->setValue(false);
        }
    }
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
        // The new limit is stored in the target's units, replacing the old one.
        m_target.limitUnits = *outcome.newLimit;
    }
}

} // namespace brimline
