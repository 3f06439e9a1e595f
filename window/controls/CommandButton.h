#pragma once

#include <QPushButton>
#include <functional>

namespace brimline {

// A push button that raises Click when the user presses it: with the mouse, with Space, or
// with Enter while it has the focus.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    explicit CommandButton(QWidget* parent);

    void onClick(std::function<void()> handler) { m_click = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_click;
};

} // namespace brimline
