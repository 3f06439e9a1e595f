#include "tests/window/dragout/LabelDropWatch.h"

#include "tests/window/dragout/ProbeChannel.h"

#include <QEvent>
#include <QLabel>

namespace brimline {

LabelDropWatch::LabelDropWatch(QLabel& label) : QObject(&label), m_label(label) {
    m_label.installEventFilter(this);
}

bool LabelDropWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        ProbeChannel::say(QStringLiteral("over"));
    } else if (event->type() == QEvent::Drop) {
        // The label finishes the drop first and hands what it carried to the window through
        // the event queue, behind this filter's own call; the report queues once more to come
        // after the window's handling.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMetaObject::invokeMethod(
                    this, [this] { ProbeChannel::say(QStringLiteral("label ") + m_label.text()); },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brimline
