#include "window/InterruptedPress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace brimline {

InterruptedPress::InterruptedPress(QObject* parent) : QObject(parent) {
    parent->installEventFilter(this);
    // The press follows at once, before the event loop turns again; a focus change that no
    // press follows must not cost the user a later press.
    QTimer::singleShot(0, this, &QObject::deleteLater);
}

void InterruptedPress::drop() {
    new InterruptedPress(QCoreApplication::instance());
}

bool InterruptedPress::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) {
        return QObject::eventFilter(watched, event);
    }
    QCoreApplication::instance()->removeEventFilter(this);
    return true;
}

} // namespace brimline
