#pragma once

#include <QLineEdit>
#include <functional>

namespace brimline {

// A single-line text box that raises LostFocus whenever the keyboard focus moves from it to
// another control of the window. A mouse press that takes the focus away runs LostFocus
// before the pressed control sees the press; if LostFocus shows a message, that press is
// dropped, so the pressed control raises no Click.
class TextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget* parent);

    void onLostFocus(std::function<void()> handler) { m_lostFocus = std::move(handler); }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void()> m_lostFocus;
};

} // namespace brimline
