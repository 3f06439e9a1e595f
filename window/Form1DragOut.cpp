#include "window/CheckBox.h"
#include "window/FolderDrag.h"
#include "window/Form1.h"
#include "window/Image.h"
#include "window/Label.h"
#include "window/QtText.h"

namespace brimline {

// Any button on the drag handle starts the drag; the slots are read only when the drop
// target asks for the folders.
void Form1::startDragOut() {
    FolderDrag::start(m_image1, [this](int slot) { return dragSlot(slot); });
}

DragSlot Form1::dragSlot(int slot) const {
    return {m_check1[slot]->value(), toStdString(m_label3[slot]->caption())};
}

} // namespace brimline
