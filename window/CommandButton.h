#pragma once

#include <QPushButton>
#include <functional>

namespace brimline {

// A push button that raises Click when the user presses it.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    explicit CommandButton(QWidget* parent);

    void onClick(std::function<void()> handler) { m_click = std::move(handler); }

private:
    std::function<void()> m_click;
};

} // namespace brimline
