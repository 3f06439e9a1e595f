#include "window/controls/CheckBox.h"
#include "window/controls/Timer.h"
#include "window/form/Form1.h"

#include <QWindow>

namespace brimline {

void Form1::pauseClick() {
    m_timer1->setEnabled(m_check2->value() != CheckState::On);
}

void Form1::topmostClick() {
    const CheckState value = m_check3->value();
    if (value != CheckState::Grey) {
        setStaysOnTop(value == CheckState::On);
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
