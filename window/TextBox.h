#pragma once

#include <QLineEdit>
#include <functional>

namespace brimline {

// A single-line text box that raises LostFocus whenever the keyboard focus moves from it to
// another control of the window.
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
