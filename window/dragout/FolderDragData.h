#pragma once

#include "core/CheckState.h"

#include <QByteArray>
#include <QMimeData>
#include <QStringList>
#include <functional>
#include <string>

namespace brimline {

// A watch slot as the drag-out sees it: the value of its monitor box and its folder text.
struct DragSlot {
    CheckState monitorState = CheckState::Off;
    std::string folderText;
};

// The data of the drag-out: a file list of the checked slots' folders. It only declares its
// format when the drag starts; the list is built each time a drop target asks for it, so it
// shows the slots as they are at that moment.
class FolderDragData : public QMimeData {
    Q_OBJECT

public:
    using SlotReader = std::function<DragSlot(int slot)>;

    static inline const QString uriListFormat = QStringLiteral("text/uri-list");

    explicit FolderDragData(SlotReader readSlot);

    [[nodiscard]] QStringList formats() const override;
    [[nodiscard]] bool hasFormat(const QString& mimeType) const override;

    // One file URL per line, CR LF after each: a slot whose box is 1 and whose folder text
    // is not empty, in slot order. The folder text's bytes are kept exactly, so a folder
    // whose name is not UTF-8 still reaches the target.
    [[nodiscard]] QByteArray uriList() const;

protected:
    [[nodiscard]] QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    SlotReader m_readSlot;
};

} // namespace brimline
