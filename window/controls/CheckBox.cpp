/*
 * Maps QCheckBox's three Qt states to CheckState and raises onClick both for user clicks, through
 * the clicked signal, and for a differing value set in code.
 */
#include "window/controls/CheckBox.h"

namespace brimline {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    // Qt emits clicked only for the user's clicks (mouse, Space, shortcut), after the toggle.
    connect(this, &QAbstractButton::clicked, this, [this] { onClick.raise(); });
}

CheckState CheckBox::value() const {
    switch (checkState()) {
    case Qt::Unchecked:
        return CheckState::Off;
    case Qt::PartiallyChecked:
        return CheckState::Grey;
    case Qt::Checked:
        // Checked, and any other state, reads as On.
        break;
    }
    return CheckState::On;
}

void CheckBox::setValue(CheckState value) {
    // Setting the current value returns here, raising no Click.
    if (value == this->value()) {
        return;
    }
    switch (value) {
    case CheckState::Off:
        setCheckState(Qt::Unchecked);
        break;
    case CheckState::Grey:
        setCheckState(Qt::PartiallyChecked);
        break;
    case CheckState::On:
        setCheckState(Qt::Checked);
        break;
    }
    // setCheckState emits no clicked, so Click is raised here, before setValue returns.
    onClick.raise();
}

} // namespace brimline
