/*
 * Forwards each click to the handler set with onClick, if one is set.
 */
#include "window/CommandButton.h"

namespace brimline {

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_click) {
            m_click();
        }
    });
}

} // namespace brimline
