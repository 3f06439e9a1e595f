#pragma once

#include "window/controls/ControlEvent.h"

#include <QLabel>

namespace brimline {

// A picture shown at its own size that raises MouseDown when any mouse button goes down on
// it. What the press starts is up to the handler.
class Image : public QLabel {
    Q_OBJECT

public:
    explicit Image(QWidget* parent);

    ControlEvent<Image, void()> onMouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace brimline
