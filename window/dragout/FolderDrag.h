#pragma once

#include "window/dragout/FolderDragData.h"

#include <Qt>

class QObject;

namespace brimline {

// Drags the folders of the checked slots out of the window, for copying only.
class FolderDrag {
public:
    // Runs the drag from the source (the drag handle) until it is dropped or cancelled and
    // returns what the target did. The file list is read from the slots only when the drop
    // target asks for it.
    static Qt::DropAction start(QObject* source, FolderDragData::SlotReader readSlot);
};

} // namespace brimline
