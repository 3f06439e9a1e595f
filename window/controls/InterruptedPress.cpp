#include "window/controls/InterruptedPress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace brimline {

InterruptedPress::InterruptedPress(QObject* parent) : QObject(parent) {
    parent->installEventFilter(this);
    // The press follows at once, before the event loop turns again; a focus change that no
    // press follows must not cost the user a later press.
    QTimer::singleShot(0, this, [this] { retire(); });
}

void InterruptedPress::drop() {
    new InterruptedPress(QCoreApplication::instance());
}

bool InterruptedPress::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) {
        return QObject::eventFilter(watched, event);
    }
    retire();
    return true;
}

// Stops watching at once: the deletion waits for the event loop, which may be a nested one.
void InterruptedPress::retire() {
    parent()->removeEventFilter(this);
    deleteLater();
}

} // namespace brimline
