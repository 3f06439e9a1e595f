#include "window/form/FixedSizeKeeper.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace brimline {

namespace {

constexpr Qt::WindowStates screenFilling = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

FixedSizeKeeper::FixedSizeKeeper(QWidget& window)
    : QObject(&window), m_window(window), m_fixedSize(window.size()) {
    m_window.installEventFilter(this);
    connect(m_window.windowHandle(), &QWindow::windowStateChanged, this,
            &FixedSizeKeeper::stateChanged);
}

bool FixedSizeKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Resize && m_released) {
        resized();
    }
    return false;
}

// The request has gone out already when the state changes; the window may now take whatever
// size the compositor sends with it.
void FixedSizeKeeper::stateChanged(Qt::WindowState state) {
    if ((state & screenFilling) && !m_released) {
        m_released = true;
        m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void FixedSizeKeeper::resized() {
    QWindow* window = m_window.windowHandle();
    if (m_window.size() != m_fixedSize && (window->windowStates() & screenFilling)) {
        // Asked from the event loop: while the compositor's size is still being applied, Qt
        // does not yet count the window as maximized and would send nothing.
        QTimer::singleShot(0, window, [window] {
            window->setWindowStates(window->windowStates() & ~screenFilling);
        });
    } else if (m_window.size() == m_fixedSize && !(window->windowStates() & screenFilling)) {
        m_window.setFixedSize(m_fixedSize);
        m_released = false;
    }
}

} // namespace brimline
