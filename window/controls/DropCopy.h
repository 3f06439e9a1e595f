#pragma once

#include <QMap>
#include <QMimeData>

namespace brimline {

// What a drop carried, kept byte for byte for a handler that runs after the drop has ended.
// QMimeData::setData would read a URI list through Qt's URL parser and write it back in Qt's
// own spelling, joining lines broken by a lone CR and replacing bytes that are not UTF-8, so
// the drop handler would no longer read what the source wrote.
class DropCopy : public QMimeData {
public:
    void keep(const QString& mimeType, const QByteArray& bytes) { m_kept[mimeType] = bytes; }

    [[nodiscard]] QStringList formats() const override { return m_kept.keys(); }
    [[nodiscard]] bool hasFormat(const QString& mimeType) const override {
        return m_kept.contains(mimeType);
    }

protected:
    [[nodiscard]] QVariant retrieveData(const QString& mimeType, QMetaType) const override {
        return m_kept.value(mimeType);
    }

private:
    QMap<QString, QByteArray> m_kept;
};

} // namespace brimline
