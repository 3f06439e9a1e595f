#include "window/controls/TextBox.h"

#include "window/controls/InterruptedPress.h"
#include "window/controls/MessageBox.h"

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
    if (!m_lostFocus) {
        return;
    }
    const int messagesBefore = MessageBox::shownCount();
    m_lostFocus();
    // The message has taken the release of the press that moved the focus.
    if (reason == Qt::MouseFocusReason && MessageBox::shownCount() != messagesBefore) {
        InterruptedPress::drop();
    }
}

} // namespace brimline
