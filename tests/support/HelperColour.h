#pragma once

#include <QColor>

namespace brimline {

// The plain colour that fills the windows of the drop target and of the file manager's drag
// source, and no other window: a test that cannot ask a compositor where a window stands
// finds these windows on the screen by it.
inline const QColor helperColour(255, 0, 255);

} // namespace brimline
