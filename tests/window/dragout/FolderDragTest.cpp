#include "window/dragout/FolderDrag.h"

#include <QDrag>
#include <QWidget>
#include <gtest/gtest.h>

namespace brimline {
namespace {

// Offscreen, a drag ends at once without a target; the finished drag object is deleted only
// when the event loop next runs, so what it offered can still be read.
TEST(FolderDrag, OffersTheFileListForCopyingOnly) {
    QWidget source;
    int reads = 0;
    const Qt::DropAction result = FolderDrag::start(&source, [&reads](int) {
        ++reads;
        return DragSlot{CheckState::On, "/srv/a"};
    });

    const auto* drag = source.findChild<QDrag*>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->supportedActions(), Qt::DropActions(Qt::CopyAction));
    EXPECT_EQ(drag->defaultAction(), Qt::CopyAction);
    EXPECT_EQ(drag->mimeData()->formats(), QStringList{FolderDragData::uriListFormat});
    EXPECT_EQ(result, Qt::IgnoreAction);
    // A drag that ends without a drop target asking builds no list.
    EXPECT_EQ(reads, 0);
}

} // namespace
} // namespace brimline
