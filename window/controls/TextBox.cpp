#include "window/controls/TextBox.h"

#include "window/controls/InterruptedPress.h"

#include <QFocusEvent>

namespace brimline {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching to another application or opening a menu keeps the focus in the window: the
    // box is left only when another control takes the focus.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        return;
    }
    const LostFocusResult result = onLostFocus.raise();
    // A message has taken the release of the press that moved the focus: the press goes too.
    if (reason == Qt::MouseFocusReason && result == LostFocusResult::ShowedMessage) {
        InterruptedPress::drop();
    }
}

} // namespace brimline
