#include "tests/dragdrop/LabelDropWatch.h"

#include "tests/dragdrop/ProbeChannel.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace brimline {

LabelDropWatch::LabelDropWatch(QLabel& label) : QObject(&label), m_label(label) {
    m_label.installEventFilter(this);
}

bool LabelDropWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        ProbeChannel::say(QStringLiteral("over"));
    } else if (event->type() == QEvent::Drop) {
        // The label's own drop handling runs after this filter; its result is read after it.
        QTimer::singleShot(
            0, this, [this] { ProbeChannel::say(QStringLiteral("label ") + m_label.text()); });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brimline
