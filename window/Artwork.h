#pragma once

#include <QIcon>
#include <QPixmap>

namespace brimline {

// Brimline's own pictures, drawn in code so that nothing but the program is needed.
class Artwork {
public:
    // A 32 x 32 disc with a green, yellow and red gauge across it.
    [[nodiscard]] static QIcon windowIcon();
    // An 18 x 15 folder on a transparent background: the handle that drags folders out.
    [[nodiscard]] static QPixmap dragHandle();
};

} // namespace brimline
