#include "window/controls/CheckBox.h"
#include "window/controls/Image.h"
#include "window/controls/Label.h"
#include "window/controls/QtText.h"
#include "window/dragout/FolderDrag.h"
#include "window/form/Form1.h"

namespace brimline {

// Any button on the drag handle starts the drag; the slots are read only when the drop
// target asks for the folders.
void Form1::startDragOut() {
    FolderDrag::start(m_image1, [this](int slot) { return dragSlot(slot); });
}

DragSlot Form1::dragSlot(int slot) const {
    return {.monitorState = m_check1[slot]->value(),
            .folderText = toStdString(m_label3[slot]->caption())};
}

} // namespace brimline
