#include "window/controls/Label.h"

#include "window/controls/DropCopy.h"
#include "window/controls/ElidedPath.h"
#include "window/controls/InputHold.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <memory>

namespace brimline {

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setCaption(const QString& text) {
    setText(text);
    setAccessibleName(text);
    if (m_showsPath) {
        describePath();
    }
}

void Label::showAsPath(const QString& emptyDescription) {
    m_showsPath = true;
    m_emptyDescription = emptyDescription;
    describePath();
    update();
}

QString Label::shownText() const {
    return m_showsPath ? elidedPath(text(), fontMetrics(), textRect().width()) : text();
}

void Label::describePath() {
    setToolTip(text());
    setAccessibleDescription(text().isEmpty() ? m_emptyDescription : text());
}

// Where QLabel puts its text: inside the frame, half an "x" in from a framed edge.
QRect Label::textRect() const {
    const int indent = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    return contentsRect().adjusted(indent + margin(), margin(), -indent - margin(), -margin());
}

void Label::paintEvent(QPaintEvent* event) {
    if (!m_showsPath) {
        QLabel::paintEvent(event);
        return;
    }
    QFrame::paintEvent(event);
    QPainter painter(this);
    style()->drawItemText(&painter, textRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

void Label::onDrop(std::function<void(const QMimeData&)> handler) {
    m_drop(std::move(handler));
    setAcceptDrops(m_drop.connected());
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
    if (!m_drop.connected() || event->mimeData() == nullptr) {
        return;
    }
    // The handler may show a modal message; the drag source must not wait for it, so the
    // drop is finished first and handled right after, with a copy of what it carried.
    // The bytes travel as the source wrote them; the drop handler reads them. While the window
    // holds input the handler waits behind what was held before it.
    auto copy = std::make_shared<DropCopy>();
    for (const QString& format : {QStringLiteral("text/uri-list"), QStringLiteral("text/plain")}) {
        if (event->mimeData()->hasFormat(format)) {
            copy->keep(format, event->mimeData()->data(format));
        }
    }
    InputHold::afterHeldInput(this, [this, copy] { m_drop.raise(*copy); });
}

} // namespace brimline
