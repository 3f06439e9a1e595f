// Feeds arbitrary bytes to the drop reader as a dropped "text/uri-list": it must never throw
// or crash, a path it accepts is absolute and free of NUL, and written back as the drag-out
// writes a folder (a percent-encoded file URL) it reads back as the same path. With Qt in the
// loop, the bytes reach the reader through the copy the label keeps of a drop, unchanged, and
// Qt's own URL parser reads the same copy without harm.

#include "core/UriList.h"
#include "tests/fuzz/Require.h"
#include "window/controls/DropCopy.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::string> readBytes(const QByteArray& bytes, std::string_view hostName) {
    return brimline::firstLocalFile(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), hostName);
}

void checkAccepted(const std::optional<std::string>& path, std::string_view hostName) {
    if (!path) {
        return;
    }
    brimline::fuzz::require(path->starts_with('/'));
    brimline::fuzz::require(path->find('\0') == std::string::npos);
    const QByteArray written = QByteArrayLiteral("file://") +
                               QByteArray::fromStdString(*path).toPercentEncoding("/") +
                               QByteArrayLiteral("\r\n");
    brimline::fuzz::require(readBytes(written, hostName) == path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const std::string_view hostName : {std::string_view(), std::string_view("brimhost")}) {
        checkAccepted(brimline::firstLocalFile(bytes, hostName), hostName);
    }

    // As the label hands a drop to its handler: the bytes kept in a copy, read back from it,
    // and Qt's own URL parser reading the same copy.
    brimline::DropCopy dropped;
    const QString uriListFormat = QStringLiteral("text/uri-list");
    dropped.keep(uriListFormat, QByteArray(bytes.data(), static_cast<qsizetype>(size)));
    brimline::fuzz::require(readBytes(dropped.data(uriListFormat), {}) ==
                            brimline::firstLocalFile(bytes));
    for (const QUrl& url : dropped.urls()) {
        if (url.isLocalFile()) {
            static_cast<void>(url.toLocalFile());
        }
    }
    return 0;
}
