#include "window/dragout/FolderDrag.h"

#include <QDrag>
#include <utility>

namespace brimline {

Qt::DropAction FolderDrag::start(QObject* source, FolderDragData::SlotReader readSlot) {
    // The drag object belongs to its source and the toolkit deletes it when the drag is done.
    auto* drag = new QDrag(source);
    drag->setMimeData(new FolderDragData(std::move(readSlot)));
    return drag->exec(Qt::CopyAction, Qt::CopyAction);
}

} // namespace brimline
