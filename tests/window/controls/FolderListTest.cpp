/*
 * Exercises FolderList over a temporary tree holding folders a/b, a/C, a/.hidden and a file
 * a/file.txt. The fixture records the list's path each time onChange fires, so each test can count
 * change notifications. The tests cover trailing-slash and root paths, repeated paths, rejected
 * paths that must throw Failure and leave the list as it was, and opening folders with Enter or a
 * double-click.
 */
#include "window/controls/FolderList.h"

#include "core/Failure.h"
#include "tests/support/QtTemporaryTree.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace brimline {
namespace {

using testkit::QtTemporaryTree;

struct FolderListTest : ::testing::Test {
    QtTemporaryTree tree;
    FolderList list{nullptr};
    QStringList changes;

    FolderListTest() {
        tree.folder(QStringLiteral("a/b"));
        tree.folder(QStringLiteral("a/C"));
        tree.folder(QStringLiteral("a/.hidden"));
        tree.file(QStringLiteral("a/file.txt"), 3);
        // Each change appends the path the list reports at that moment.
        list.onChange([this] { changes << list.path(); });
    }

    // Trims each row's text so only the name is compared, whatever padding the item text carries.
    [[nodiscard]] QStringList shownNames() const {
        QStringList names;
        for (int row = 0; row < list.count(); ++row) {
            names << list.item(row)->text().trimmed();
        }
        return names;
    }
};

TEST_F(FolderListTest, SettingAPathShowsItsAncestorsThenItsFoldersAndRaisesChange) {
    list.setPath(tree.path(QStringLiteral("a/")));

    // The trailing slash given to setPath is gone from the reported path.
    EXPECT_EQ(list.path(), tree.path(QStringLiteral("a")));
    EXPECT_EQ(changes, QStringList{tree.path(QStringLiteral("a"))});
    const QStringList names = shownNames();
    // Ancestors come first, starting at the root.
    EXPECT_EQ(names.first(), QStringLiteral("/"));
    // The list ends with the folder itself and then its subfolders b and C; the hidden folder and
    // the file do not come after C.
    EXPECT_EQ(names.mid(names.size() - 3),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("C")}));
}

TEST_F(FolderListTest, TheRootReadsAsASlashAlone) {
    list.setPath(QStringLiteral("/"));
    EXPECT_EQ(list.path(), QStringLiteral("/"));
}

TEST_F(FolderListTest, SettingTheSamePathAgainRaisesNothing) {
    list.setPath(tree.path(QStringLiteral("a")));
    list.setPath(tree.path(QStringLiteral("a")));
    // The second call names the current path again and adds no entry.
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(FolderListTest, AnythingButAListableFolderFailsAndChangesNothing) {
    list.setPath(tree.path(QStringLiteral("a")));
    // A file, a missing folder, a relative path and an empty string each throw.
    for (const QString& path :
         {tree.path(QStringLiteral("a/file.txt")), tree.path(QStringLiteral("missing")),
          QStringLiteral("a/b"), QString()}) {
        EXPECT_THROW(list.setPath(path), Failure) << path.toStdString();
    }
    EXPECT_EQ(list.path(), tree.path(QStringLiteral("a")));
    // The one recorded change is the first setPath.
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(FolderListTest, OpeningAFolderWithEnterOrADoubleClickMakesItThePath) {
    list.setPath(tree.path(QStringLiteral("a")));
    // Sized and shown so that key and mouse events reach the list and visualItemRect gives
    // on-screen rectangles.
    list.resize(200, 400);
    list.show();

    list.setCurrentRow(static_cast<int>(shownNames().indexOf(QStringLiteral("b"))));
    QTest::keyClick(&list, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(list.path(), tree.path(QStringLiteral("a/b")));

    QApplication::processEvents();
    // With b open, a is now listed among b's ancestors.
    QListWidgetItem* parent =
        list.item(static_cast<int>(shownNames().indexOf(QStringLiteral("a"))));
    // A double-click begins with a click.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(parent).center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(parent).center());
    QApplication::processEvents();
    EXPECT_EQ(list.path(), tree.path(QStringLiteral("a")));
    // Three changes: a at the start, b after Enter, and a again after the double-click.
    EXPECT_EQ(changes.size(), 3);
}

} // namespace
} // namespace brimline
