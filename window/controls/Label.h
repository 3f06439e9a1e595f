#pragma once

#include "window/controls/ControlEvent.h"

#include <QLabel>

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

    // A label that shows a folder path shows it shortened to its box, the folder's own name
    // kept whole; its caption, and the name a screen reader reads, stay the whole path, which
    // is also its tool tip and description. `emptyDescription` describes it while it is empty.
    void showAsPath(const QString& emptyDescription);
    // What the label shows now.
    [[nodiscard]] QString shownText() const;

    void onDrop(std::function<void(const QMimeData&)> handler);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void describePath();
    [[nodiscard]] QRect textRect() const;

    ControlEvent<Label, void(const QMimeData&)> m_drop;
    bool m_showsPath = false;
    QString m_emptyDescription;
};

} // namespace brimline
