/*
 * A QLabel turning every mouse press into MouseDown.
 */
#include "window/controls/Image.h"

#include <QMouseEvent>

namespace brimline {

Image::Image(QWidget* parent) : QLabel(parent) {}

void Image::mousePressEvent(QMouseEvent* event) {
    // Accepted, so the press stops here.
    event->accept();
    onMouseDown.raise();
}

} // namespace brimline
