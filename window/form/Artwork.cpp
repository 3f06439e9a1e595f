/*
 * Builds the window icon, an icon image and the drag handle with a painter and the SVG renderer.
 * The icon engine renders the bundled scalable drawing into whatever rectangle or pixmap size is
 * asked for, so no fixed bitmaps exist; the handle is a fixed 18 by 15 pixmap.
 */
#include "window/form/Artwork.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace brimline {

namespace {

const QString iconDrawing = QStringLiteral(":/brimline/icons/brimline.svg");

// Draws the icon from its scalable drawing at every size a window system asks for.
class ScalableIconEngine : public QIconEngine {
public:
    // Mode and state are ignored, so every mode draws the same picture.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode /*mode*/,
               QIcon::State /*state*/) override {
        QSvgRenderer(iconDrawing).render(painter, rect);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        return QPixmap::fromImage(Artwork::iconImage(size));
    }

    // The engine holds no state, so a fresh one is a full copy.
    QIconEngine* clone() const override { return new ScalableIconEngine; }
};

} // namespace

QIcon Artwork::windowIcon() {
    return QIcon(new ScalableIconEngine);
}

QImage Artwork::iconImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(iconDrawing).render(&painter, QRectF(QPointF(0, 0), size));
    return image;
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
    painter.setPen(QPen(QColor(30, 90, 200), 2));
    // The shaft and two strokes meeting at 12,9 form an arrow pointing right over the folder.
    painter.drawLine(5, 9, 12, 9);
    painter.drawLine(10, 7, 12, 9);
    painter.drawLine(10, 11, 12, 9);
    return handle;
}

} // namespace brimline
