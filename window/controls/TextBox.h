#pragma once

#include "window/controls/ControlEvent.h"

#include <QLineEdit>

namespace brimline {

// What a LostFocus handler tells its box: whether it showed a message.
enum class LostFocusResult { Quiet, ShowedMessage };

// A single-line text box that raises LostFocus whenever the keyboard focus moves from it to
// another control of the window. A mouse press that takes the focus away runs LostFocus
// before the pressed control sees the press; if LostFocus answers that it showed a message,
// that press is dropped, so the pressed control raises no Click.
class TextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget* parent);

    ControlEvent<TextBox, LostFocusResult()> onLostFocus;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace brimline
