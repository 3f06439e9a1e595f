#include "window/Label.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <memory>

namespace brimline {

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setCaption(const QString& text) {
    setText(text);
    setAccessibleName(text);
}

void Label::onDrop(std::function<void(const QMimeData&)> handler) {
    m_drop = std::move(handler);
    setAcceptDrops(static_cast<bool>(m_drop));
}

void Label::dragEnterEvent(QDragEnterEvent* event) {
    // Everything is offered to the drop handler, which answers unusable data with a message.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void Label::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void Label::dropEvent(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (!m_drop || event->mimeData() == nullptr) {
        return;
    }
    // The handler may show a modal message; the drag source must not wait for it, so the
    // drop is finished first and handled right after, with a copy of what it carried.
    auto copy = std::make_shared<QMimeData>();
    // The URI list travels as the source wrote it; the drop handler reads its bytes.
    if (event->mimeData()->hasUrls()) {
        copy->setData(QStringLiteral("text/uri-list"),
                      event->mimeData()->data(QStringLiteral("text/uri-list")));
    }
    if (event->mimeData()->hasText()) {
        copy->setText(event->mimeData()->text());
    }
    QMetaObject::invokeMethod(
        this, [this, copy] { m_drop(*copy); }, Qt::QueuedConnection);
}

} // namespace brimline
