/*
 * Accepts only drags that carry URLs, and on a drop shows the first URL as a local path, ignoring
 * any others.
 */
#include "tests/dragdrop/StandInLabel.h"

#include <QDropEvent>
#include <QMimeData>

namespace brimline {

StandInLabel::StandInLabel(QWidget* parent) : QLabel(parent) {
    setAcceptDrops(true);
}

void StandInLabel::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void StandInLabel::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty()) {
        setText(urls.first().toLocalFile());
        event->acceptProposedAction();
    }
}

} // namespace brimline
