/*
 * A label that, when pressed, runs its stored drag function and then reports the drop action it
 * returned through ProbeChannel as "result copy", "move", "link" or "none". The report is sent
 * only after the drag function returns.
 */
#include "tests/window/dragout/DragHandle.h"

#include "tests/window/dragout/ProbeChannel.h"

#include <utility>

namespace brimline {

namespace {

QString actionName(Qt::DropAction action) {
    switch (action) {
    case Qt::CopyAction:
        return QStringLiteral("copy");
    case Qt::MoveAction:
        return QStringLiteral("move");
    case Qt::LinkAction:
        return QStringLiteral("link");
    // Any other action, IgnoreAction included, reads as "none".
    default:
        return QStringLiteral("none");
    }
}

} // namespace

DragHandle::DragHandle(DragRun run, QWidget* parent) : QLabel(parent), m_run(std::move(run)) {
    setAlignment(Qt::AlignCenter);
    setText(QStringLiteral("drag me"));
    ProbeChannel::fillWithHelperColour(*this);
    resize(120, 90);
}

void DragHandle::mousePressEvent(QMouseEvent*) {
    ProbeChannel::say(QStringLiteral("result ") + actionName(m_run(this)));
}

} // namespace brimline
