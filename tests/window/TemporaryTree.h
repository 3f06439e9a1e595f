/*
 * Builds real folders and files of chosen sizes under one temporary root, which QTemporaryDir
 * removes when the object goes. Each failed step is reported as a non-fatal test failure, so the
 * test keeps running.
 */
#pragma once

#include "QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace brimline::testing {

// A real temporary folder tree that the window's lists and the walker read.
class TemporaryTree {
public:
    TemporaryTree() { EXPECT_TRUE(m_root.isValid()); }

    // An empty relative path gives the root itself. Otherwise the path is joined under the root,
    // so "a/b" becomes the root followed by "/a/b".
    [[nodiscard]] QString path(const QString& relative = {}) const {
        return relative.isEmpty() ? m_root.path() : m_root.filePath(relative);
    }
    [[nodiscard]] std::string stdPath(const QString& relative = {}) const {
        return path(relative).toStdString();
    }
    QString folder(const QString& relative) const {
        EXPECT_TRUE(QDir().mkpath(path(relative)));
        return path(relative);
    }
    // Missing parent folders are made first, because the file can't open without them. Then resize
    // stretches the empty new file to the byte count.
    QString file(const QString& relative, qint64 bytes) const {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path(relative)).path()));
        QFile file(path(relative));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(bytes));
        return path(relative);
    }

private:
    QTemporaryDir m_root;
};

} // namespace brimline::testing
