#pragma once

#include "tests/support/QtPrinting.h"
#include "tests/support/TemporaryTree.h"

#include <QString>
#include <string>

namespace brimline::testkit {

// The temporary tree as the window's tests use it: in the system's temporary folder, where a
// user's folders could be, with sparse files; paths in and out as Qt strings.
class QtTemporaryTree {
public:
    [[nodiscard]] QString path(const QString& relative = {}) const {
        return QString::fromStdString(m_tree.path(relative.toStdString()));
    }
    [[nodiscard]] std::string stdPath(const QString& relative = {}) const {
        return m_tree.path(relative.toStdString());
    }
    QString folder(const QString& relative) {
        return QString::fromStdString(m_tree.folder(relative.toStdString()));
    }
    QString file(const QString& relative, qint64 bytes) {
        return QString::fromStdString(
            m_tree.sparseFile(relative.toStdString(), static_cast<std::uint64_t>(bytes)));
    }

private:
    TemporaryTree m_tree{TreePlace::SystemTemporary};
};

} // namespace brimline::testkit
