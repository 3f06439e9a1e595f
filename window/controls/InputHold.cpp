#include "window/controls/InputHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace brimline {

namespace {

// What the user does to a window. The window system's own traffic (exposures, the desktop's
// pings, activation, a close request, a drag passing over) is not among them.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

} // namespace

InputHold::InputHold() = default;

InputHold::~InputHold() {
    setHolding(false);
}

void InputHold::setHolding(bool holding) {
    if (holding == m_holding) {
        return;
    }
    m_holding = holding;
    if (holding) {
        QCoreApplication::instance()->installEventFilter(this);
        InputHold::holding() = this;
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
        if (InputHold::holding() == this) {
            InputHold::holding() = nullptr;
        }
    }
}

void InputHold::release() {
    for (Held& held : std::exchange(m_held, {})) {
        if (!held.receiver) {
            continue;
        }
        if (held.event) {
            QCoreApplication::postEvent(held.receiver, held.event.release());
        } else {
            QMetaObject::invokeMethod(held.receiver, std::move(held.action), Qt::QueuedConnection);
        }
    }
}

void InputHold::drop() {
    m_held.clear();
}

void InputHold::afterHeldInput(QObject* context, std::function<void()> action) {
    if (InputHold* hold = holding()) {
        hold->m_held.push_back({context, nullptr, std::move(action)});
        return;
    }
    QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
}

// Input reaches a window first, and from there the widget under the pointer or in focus; a
// composed text goes to the focused widget directly.
bool InputHold::eventFilter(QObject* watched, QEvent* event) {
    if (!m_holding || !isUserInput(event->type())) {
        return false;
    }
    const bool toWindow = watched->isWindowType();
    const bool fromUser = event->spontaneous() || event->type() == QEvent::InputMethod;
    if (!toWindow && !fromUser) {
        return false;
    }
    m_held.push_back({watched, std::unique_ptr<QEvent>(event->clone()), {}});
    return true;
}

InputHold*& InputHold::holding() {
    static InputHold* current = nullptr;
    return current;
}

} // namespace brimline
