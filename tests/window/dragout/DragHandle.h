#pragma once

#include <QLabel>
#include <functional>

namespace brimline {

// A drag source in its own program: a small picture that runs the given drag when a mouse
// button goes down on it and says "result ACTION" when the drag is over.
class DragHandle : public QLabel {
    Q_OBJECT

public:
    using DragRun = std::function<Qt::DropAction(QObject* source)>;

    explicit DragHandle(DragRun run, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    DragRun m_run;
};

} // namespace brimline
