/*
 * Shows a folder as a list: each ancestor from the root down, indented by depth with an
 * open-folder icon, then its subfolders with a closed one. setPath checks and normalises a path,
 * rebuilds the list through fill and raises Change only when the path differs. Double-click and
 * Enter go through openLater, which queues open so the rebuild runs after the triggering handler
 * returns; open shows the current path again when the new one fails. Each item keeps its full path
 * in UserRole, which also gives the file URLs of a drag.
 */
#include "window/controls/FolderList.h"

#include "core/Failure.h"
#include "platform/FolderProbe.h"
#include "window/controls/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyle>
#include <QUrl>

namespace brimline {

namespace {

bool canList(const QString& path) {
    // encodeName turns the path into the file system's byte encoding for canListFolder.
    return canListFolder(QFile::encodeName(path).toStdString());
}

} // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // Items can be dragged out; the list takes no drops.
    setDragDropMode(QAbstractItemView::DragOnly);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](const QListWidgetItem* item) { openLater(item); });
}

void FolderList::setPath(const QString& path) {
    // "/home//ann/../bob/" becomes "/home/bob"; a relative result fails the check below.
    const QString folder = QDir::cleanPath(path);
    if (!folder.startsWith(QLatin1Char('/')) || !canList(folder)) {
        throw Failure("cannot open the folder " + toStdString(path));
    }
    // Refilled even for the current path, so it is re-read without raising Change.
    fill(folder);
    if (folder == m_path) {
        return;
    }
    m_path = folder;
    onChange.raise();
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    // With no current item, Enter falls through to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        openLater(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

QStringList FolderList::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

QMimeData* FolderList::mimeData(const QList<QListWidgetItem*>& items) const {
    auto* dragged = new QMimeData;
    QList<QUrl> urls;
    for (const QListWidgetItem* item : items) {
        // The full path stored in UserRole becomes a file URL.
        urls << QUrl::fromLocalFile(item->data(Qt::UserRole).toString());
    }
    dragged->setUrls(urls);
    return dragged;
}

Qt::DropActions FolderList::supportedDropActions() const {
    return Qt::CopyAction;
}

void FolderList::fill(const QString& path) {
    clear();
    // "/home/ann" splits into "home" and "ann"; the root gives no names, so only "/" is listed
    // before its children.
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    addFolder(QStringLiteral("/"), QStringLiteral("/"), 0, true);
    QString ancestor;
    for (int depth = 0; depth < names.size(); ++depth) {
        ancestor += QLatin1Char('/') + names[depth];
        addFolder(ancestor, names[depth], depth + 1, true);
    }
    // The last ancestor added is the folder itself, which becomes current.
    setCurrentRow(count() - 1);
    const QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    // Keeps the root's children from reading "//name".
    const QString prefix = path == QStringLiteral("/") ? QString() : path;
    for (const QString& name : QDir(path).entryList(filters, QDir::Name | QDir::IgnoreCase)) {
        // Children sit one level below the folder: for "/home/ann", "ann" is at depth 2 and its
        // children at 3.
        addFolder(prefix + QLatin1Char('/') + name, name, static_cast<int>(names.size()) + 1,
                  false);
    }
}

void FolderList::addFolder(const QString& path, const QString& name, int depth, bool open) {
    const QStyle::StandardPixmap icon = open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon;
    auto* item = new QListWidgetItem(style()->standardIcon(icon),
                                     QString(depth * 2, QLatin1Char(' ')) + name, this);
    item->setData(Qt::UserRole, path);
    item->setData(Qt::AccessibleTextRole, name);
}

// The list is rebuilt when a folder opens, so the item that asked must not be in use then.
void FolderList::openLater(const QListWidgetItem* item) {
    // The path is copied now, because fill deletes the item before the queued open runs.
    const QString path = item->data(Qt::UserRole).toString();
    QMetaObject::invokeMethod(
        this, [this, path] { open(path); }, Qt::QueuedConnection);
}

void FolderList::open(const QString& path) {
    try {
        setPath(path);
    } catch (const Failure&) {
        // The folder went away since it was listed; what is there now is shown instead.
        if (canList(m_path)) {
            fill(m_path);
        }
    }
}

} // namespace brimline
