/*
 * Each function paints a fresh transparent pixmap with QPainter and returns it; the two share no
 * state and can be called in any order.
 */
#include "window/Artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace brimline {

QIcon Artwork::windowIcon() {
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 110), 1));
    painter.setBrush(QColor(214, 220, 232));
    // The half-pixel offsets put the 1-pixel pen on pixel centres, so the outline is crisp; the
    // 29-wide disc ends at 30.5, inside the 32-pixel square.
    painter.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(QRectF(12.5, 12.5, 7, 7));
    // Antialiasing goes off for the gauge, so its bands meet on whole pixels: green 18 wide from x
    // 3, yellow from 21 and red from 25, framed by the rectangle at 2,22.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(3, 23, 18, 6), QColor(0, 200, 0));
    painter.fillRect(QRect(21, 23, 4, 6), QColor(255, 220, 0));
    painter.fillRect(QRect(25, 23, 4, 6), QColor(230, 0, 0));
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(2, 22, 27, 7));
    return QIcon(icon);
}

QPixmap Artwork::dragHandle() {
    QPixmap handle(18, 15);
    handle.fill(Qt::transparent);
    QPainter painter(&handle);
    const QColor outline(120, 90, 10);
    QPainterPath folder;
    folder.moveTo(1, 3);
    folder.lineTo(6, 3);
    folder.lineTo(8, 5);
    folder.lineTo(16, 5);
    folder.lineTo(16, 13);
    folder.lineTo(1, 13);
    folder.closeSubpath();
    painter.setPen(outline);
    painter.setBrush(QColor(250, 204, 70));
    painter.drawPath(folder);
    // A 2-pixel blue arrow across the folder, its head the two strokes meeting at 12,9.
    painter.setPen(QPen(QColor(30, 90, 200), 2));
    painter.drawLine(5, 9, 12, 9);
    painter.drawLine(10, 7, 12, 9);
    painter.drawLine(10, 11, 12, 9);
    return handle;
}

} // namespace brimline
