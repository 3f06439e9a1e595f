#pragma once

#include <QLabel>
#include <functional>

class QMimeData;

namespace brimline {

// A caption. A label that accepts drops raises its drop event with the dropped data,
// whatever the data holds: the handler decides what it can use.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(QWidget* parent);

    // The caption is plain text; a screen reader reads it as it shows.
    void setCaption(const QString& text);
    [[nodiscard]] QString caption() const { return text(); }

    void onDrop(std::function<void(const QMimeData&)> handler);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::function<void(const QMimeData&)> m_drop;
};

} // namespace brimline
