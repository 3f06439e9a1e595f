#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace brimline {

// Keeps a fixed-size window alive when something maximizes it anyway. On a Wayland compositor
// that leaves the title bar to the program, Qt draws one with a maximize button of its own;
// a click asks the compositor to maximize, and the compositor then ends the connection unless
// the window fills the screen. The keeper lets the window grow for that moment, asks for the
// normal state back as soon as the maximized size has arrived, and fixes the size again once
// the window is back at it.
class FixedSizeKeeper : public QObject {
    Q_OBJECT

public:
    // The window must have its native window already (shown, or created).
    explicit FixedSizeKeeper(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stateChanged(Qt::WindowState state);
    void resized();

    QWidget& m_window;
    QSize m_fixedSize;
    bool m_released = false;
};

} // namespace brimline
