#include "window/controls/OptionButton.h"

namespace brimline {

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent) {
    // Qt's own exclusivity would clear siblings on every set; the clearing is done here so
    // that code and user selections clear the same buttons in the same way.
    setAutoExclusive(false);
}

void OptionButton::setValue(bool selected) {
    if (selected == isChecked()) {
        return;
    }
    setChecked(selected);
    if (!selected) {
        return;
    }
    clearContainerSiblings();
    onClick.raise();
}

void OptionButton::nextCheckState() {
    // A user's click never clears a selected option button.
    setValue(true);
}

void OptionButton::clearContainerSiblings() {
    const auto siblings = parentWidget()->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly);
    for (OptionButton* sibling : siblings) {
        if (sibling != this) {
            sibling->setChecked(false);
        }
    }
}

} // namespace brimline
