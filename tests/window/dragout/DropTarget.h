#pragma once

#include <QLabel>

namespace brimline {

// A drop target in another program, like a CD-writing program's compilation: it takes file
// lists, asks to move them when it may (as file managers do), and says what it was offered
// and what it received.
class DropTarget : public QLabel {
    Q_OBJECT

public:
    explicit DropTarget(QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static void choose(QDropEvent& event);
};

} // namespace brimline
