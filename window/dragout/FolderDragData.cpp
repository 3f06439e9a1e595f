#include "window/dragout/FolderDragData.h"

#include "core/MeasuringCycle.h"

#include <utility>

namespace brimline {

namespace {

// A file URL names its path in percent-encoded bytes; only the separators stay as they are.
QByteArray fileUrl(const std::string& path) {
    return QByteArrayLiteral("file://") + QByteArray::fromStdString(path).toPercentEncoding("/");
}

} // namespace

FolderDragData::FolderDragData(SlotReader readSlot) : m_readSlot(std::move(readSlot)) {}

QStringList FolderDragData::formats() const {
    return {uriListFormat};
}

bool FolderDragData::hasFormat(const QString& mimeType) const {
    return mimeType == uriListFormat;
}

QByteArray FolderDragData::uriList() const {
    QByteArray list;
    for (int slot = 0; slot < slotCount; ++slot) {
        const DragSlot reading = m_readSlot(slot);
        // A checked slot can hold no folder (checked while its list showed a drive root);
        // an empty entry would name no folder at all, so it is left out.
        if (reading.monitorState != CheckState::On || reading.folderText.empty()) {
            continue;
        }
        list += fileUrl(reading.folderText) + "\r\n";
    }
    return list;
}

QVariant FolderDragData::retrieveData(const QString& mimeType, QMetaType type) const {
    if (mimeType != uriListFormat) {
        return QMimeData::retrieveData(mimeType, type);
    }
    // QMimeData turns the bytes into URLs itself when the target asks for a list of them.
    return uriList();
}

} // namespace brimline
