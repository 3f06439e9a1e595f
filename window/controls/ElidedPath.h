#pragma once

#include <QString>

class QFontMetrics;

namespace brimline {

// A folder path shortened to fit a width, keeping what a user needs most: the folder's own
// name whole, and as many of the leading folders as fit, the ones between them replaced by
// "…" ("/home/ann/…/Photos"). A path that fits is returned as it is; when even "/…/name"
// does not fit, the text is elided in its middle.
[[nodiscard]] QString elidedPath(const QString& path, const QFontMetrics& metrics, int width);

} // namespace brimline
