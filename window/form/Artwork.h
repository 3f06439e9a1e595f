#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace brimline {

// Brimline's own pictures, drawn in code so that nothing but the program is needed.
class Artwork {
public:
    // A disc with a green, yellow and red gauge across it, drawn afresh from one scalable
    // drawing at whatever size is asked for, so that it stays sharp at any scale.
    [[nodiscard]] static QIcon windowIcon();
    // The same drawing as an image of the given size, on a transparent background.
    [[nodiscard]] static QImage iconImage(QSize size);
    // An 18 x 15 folder on a transparent background: the handle that drags folders out.
    [[nodiscard]] static QPixmap dragHandle();
};

} // namespace brimline
