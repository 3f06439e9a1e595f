#pragma once

#include <QLabel>
#include <functional>

namespace brimline {

// A picture shown at its own size that raises MouseDown when any mouse button goes down on
// it. What the press starts is up to the handler.
class Image : public QLabel {
    Q_OBJECT

public:
    explicit Image(QWidget* parent);

    void onMouseDown(std::function<void()> handler) { m_mouseDown = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_mouseDown;
};

} // namespace brimline
