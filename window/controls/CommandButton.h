#pragma once

#include "window/controls/ControlEvent.h"

#include <QPushButton>

namespace brimline {

// A push button that raises Click when the user presses it: with the mouse, with Space, or
// with Enter while it has the focus.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    explicit CommandButton(QWidget* parent);

    ControlEvent<CommandButton, void()> onClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace brimline
