/*
 * Accepts only uri-list drags and reports them through ProbeChannel. Enter and move events pass
 * through choose, which asks to move when the source allows it and says "over" for each position.
 * A drop says which actions were offered, each URI it carried, and the action it ended with.
 */
#include "tests/window/dragout/DropTarget.h"

#include "tests/window/dragout/ProbeChannel.h"

#include <QDropEvent>
#include <QMimeData>

namespace brimline {

namespace {

const QString uriListFormat = QStringLiteral("text/uri-list");

// Names set actions in copy, move, link order: Copy|Link gives "copy,link", and no known action
// gives "none".
QString actionNames(Qt::DropActions actions) {
    QStringList names;
    const std::pair<Qt::DropAction, const char*> known[] = {
        {Qt::CopyAction, "copy"}, {Qt::MoveAction, "move"}, {Qt::LinkAction, "link"}};
    for (const auto& [action, name] : known) {
        if (actions.testFlag(action)) {
            names << QLatin1String(name);
        }
    }
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char(','));
}

} // namespace

DropTarget::DropTarget(QWidget* parent) : QLabel(parent) {
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
    setText(QStringLiteral("drop here"));
    ProbeChannel::fillWithHelperColour(*this);
}

void DropTarget::dragEnterEvent(QDragEnterEvent* event) {
    choose(*event);
}

void DropTarget::dragMoveEvent(QDragMoveEvent* event) {
    choose(*event);
}

void DropTarget::dropEvent(QDropEvent* event) {
    choose(*event);
    ProbeChannel::say(QStringLiteral("offered ") + actionNames(event->possibleActions()));
    const QByteArray list = event->mimeData()->data(uriListFormat);
    // uri-list lines end in CRLF; splitting on LF leaves a trailing CR, which trimmed() removes,
    // and blank lines are skipped.
    for (const QByteArray& line : list.split('\n')) {
        if (!line.trimmed().isEmpty()) {
            ProbeChannel::say(QStringLiteral("uri ") + QString::fromLatin1(line.trimmed()));
        }
    }
    ProbeChannel::say(QStringLiteral("dropped ") + actionNames(event->dropAction()));
}

void DropTarget::choose(QDropEvent& event) {
    if (!event.mimeData()->hasFormat(uriListFormat)) {
        event.ignore();
        return;
    }
    // Prefers move whenever it is offered, otherwise takes the action the source proposed.
    if (event.possibleActions().testFlag(Qt::MoveAction)) {
        event.setDropAction(Qt::MoveAction);
        event.accept();
    } else {
        event.acceptProposedAction();
    }
    // A drop is reported by dropEvent instead, so it does not say "over".
    if (event.type() != QEvent::Drop) {
        ProbeChannel::say(QStringLiteral("over"));
    }
}

} // namespace brimline
