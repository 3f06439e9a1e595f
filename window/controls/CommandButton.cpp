#include "window/controls/CommandButton.h"

#include <QKeyEvent>

namespace brimline {

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { onClick.raise(); });
}

// Outside a dialog a focused push button ignores Enter; a user expects it to press the button.
void CommandButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace brimline
