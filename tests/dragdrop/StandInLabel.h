#pragma once

#include <QLabel>

namespace brimline {

// Takes the place of a slot's folder label until the main window can be dropped on: it
// accepts file lists and shows the first entry as a local path.
class StandInLabel : public QLabel {
    Q_OBJECT

public:
    explicit StandInLabel(QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace brimline
