#include "window/controls/CheckBox.h"
#include "window/controls/Timer.h"
#include "window/form/Form1.h"

#include <QWindow>

namespace brimline {

void Form1::pauseClick() {
    m_timer1->setEnabled(m_check2->value() != 1);
}

void Form1::topmostClick() {
    const int value = m_check3->value();
    if (value == 0 || value == 1) {
        setStaysOnTop(value == 1);
    }
}

// The hint goes to the native window directly: setting it through the widget would
// re-create the window, which hides it and may move it.
void Form1::setStaysOnTop(bool onTop) {
    overrideWindowFlags(onTop ? windowFlags() | Qt::WindowStaysOnTopHint
                              : windowFlags() & ~Qt::WindowStaysOnTopHint);
    if (QWindow* window = windowHandle()) {
        window->setFlag(Qt::WindowStaysOnTopHint, onTop);
    }
}

} // namespace brimline
