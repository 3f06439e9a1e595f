#include "window/controls/Frame.h"

#include <QPainter>
#include <QStyle>

namespace brimline {

namespace {

// The caption starts a little in from the left border, with a small gap on either side.
constexpr int captionIndent = 6;
constexpr int captionGap = 2;

} // namespace

Frame::Frame(QWidget* parent) : QGroupBox(parent) {}

int Frame::borderTop() const {
    return fontMetrics().height() / 2;
}

QRect Frame::captionRect() const {
    const int width = fontMetrics().horizontalAdvance(title()) + 2 * captionGap;
    return {captionIndent, 0, width, fontMetrics().height()};
}

void Frame::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect border(0, borderTop(), width() - 2, height() - borderTop() - 2);
    // Etched: a shadow line with a light line one pixel below and to the right of it.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(border.translated(1, 1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(border);
    if (title().isEmpty()) {
        return;
    }
    const QRect caption = captionRect();
    painter.fillRect(caption, palette().color(QPalette::Window));
    style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

} // namespace brimline
