#include "window/controls/CheckBox.h"

namespace brimline {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    // Qt emits clicked only for the user's clicks (mouse, Space, shortcut), after the toggle.
    connect(this, &QAbstractButton::clicked, this, [this] { raiseClick(); });
}

int CheckBox::value() const {
    switch (checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Checked:
        break;
    }
    return 1;
}

void CheckBox::setValue(int value) {
    if (value == this->value()) {
        return;
    }
    setCheckState(value == 0 ? Qt::Unchecked : (value == 2 ? Qt::PartiallyChecked : Qt::Checked));
    raiseClick();
}

void CheckBox::raiseClick() {
    if (m_click) {
        m_click();
    }
}

} // namespace brimline
