#pragma once

#include "window/controls/ControlEvent.h"

#include <QListWidget>

namespace brimline {

// The folders of a drive around the current path: the open folders from the root down to the
// path, then the folders inside it. Opening a folder (double-click or Enter) makes it the
// path. A change of the path, by the user or by code, raises Change. A folder can be dragged
// out of the list as a file URL, to be dropped onto a slot's label or into another program.
class FolderList : public QListWidget {
    Q_OBJECT

public:
    explicit FolderList(QWidget* parent);

    // Absolute, without a trailing '/' except the root itself.
    [[nodiscard]] QString path() const { return m_path; }
    // Throws Failure unless the path names an existing folder that can be listed now.
    // Setting the current path again raises nothing.
    void setPath(const QString& path);

    ControlEvent<FolderList, void()> onChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    [[nodiscard]] QStringList mimeTypes() const override;
    [[nodiscard]] QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    [[nodiscard]] Qt::DropActions supportedDropActions() const override;

private:
    void fill(const QString& path);
    void addFolder(const QString& path, const QString& name, int depth, bool open);
    void openLater(const QListWidgetItem* item);
    void open(const QString& path);

    QString m_path;
};

} // namespace brimline
