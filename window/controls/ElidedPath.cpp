#include "window/controls/ElidedPath.h"

#include <QFontMetrics>
#include <QStringList>

namespace brimline {

QString elidedPath(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width) {
        return path;
    }
    const QChar ellipsis(0x2026);
    // The name is the last component; a trailing '/' stays with it.
    const qsizetype nameStart =
        path.lastIndexOf(QLatin1Char('/'), path.endsWith(QLatin1Char('/')) ? -2 : -1);
    if (nameStart > 0) {
        const QString tail = path.mid(nameStart);
        // Leading folders end at each '/' before the name, longest first.
        for (qsizetype end = path.lastIndexOf(QLatin1Char('/'), nameStart - 1); end >= 0;
             end = end == 0 ? -1 : path.lastIndexOf(QLatin1Char('/'), end - 1)) {
            const QString candidate = path.left(end) + QLatin1Char('/') + ellipsis + tail;
            if (metrics.horizontalAdvance(candidate) <= width) {
                return candidate;
            }
        }
    }
    return metrics.elidedText(path, Qt::ElideMiddle, width);
}

} // namespace brimline
