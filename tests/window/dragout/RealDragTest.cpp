#include "tests/support/HelperProcess.h"
#include "tests/support/PointerDriver.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

// Shows the helpers' lines as text in failure messages.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace brimline {
namespace {

using testkit::HelperProcess;
using testkit::PointerDriver;

// Where the helpers put their windows on the X server, apart from each other.
const QString sourcePlace = QStringLiteral("40,40");
const QString targetPlace = QStringLiteral("520,300");

const char* const notShown = "a helper did not show its window in time";

QStringList localFiles(const QStringList& uris) {
    QStringList paths;
    for (const QString& uri : uris) {
        paths << QUrl::fromEncoded(uri.toLatin1()).toLocalFile();
    }
    return paths;
}

class RealDrag : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        for (const QString& name :
             {QStringLiteral("写真 2024"), QStringLiteral("old #1"), QStringLiteral("music")}) {
            ASSERT_TRUE(QDir(m_root.path()).mkdir(name));
        }
    }

    [[nodiscard]] QString folder(const QString& name) const { return m_root.filePath(name); }

private:
    QTemporaryDir m_root;
};

// Brimline's window as the source: its drag handle starts the drag on any mouse button, with
// slots 0 and 2 checked and slot 1 unchecked but still showing a folder.
class RealDragByButton : public RealDrag, public testing::WithParamInterface<int> {};

TEST_P(RealDragByButton, WatchedFoldersReachADropTargetInAnotherProgram) {
    HelperProcess target(QStringLiteral(BRIMLINE_DROP_TARGET), {"--at", targetPlace});
    HelperProcess source(QStringLiteral(BRIMLINE_DRAG_SOURCE),
                         {"--at", sourcePlace, "--slot", "1:" + folder("写真 2024"), "--slot",
                          "0:" + folder("old #1"), "--slot", "1:" + folder("music")});
    const std::optional<QPoint> drop = target.readyPoint();
    const std::optional<QPoint> press = source.readyPoint();
    ASSERT_TRUE(drop && press) << notShown;

    ASSERT_TRUE(PointerDriver::drag(*press, source, *drop, target, GetParam()));

    ASSERT_FALSE(target.waitForLine(QStringLiteral("dropped")).isNull());
    EXPECT_EQ(localFiles(target.linesAfter(QStringLiteral("uri"))),
              QStringList({folder("写真 2024"), folder("music")}));
    // The target asks to move whenever it may; the drag-out lets it copy only.
    EXPECT_EQ(target.linesAfter(QStringLiteral("offered")), QStringList{"copy"});
    EXPECT_EQ(target.linesAfter(QStringLiteral("dropped")), QStringList{"copy"});
    EXPECT_TRUE(target.finish());
    EXPECT_TRUE(source.finish());
}

INSTANTIATE_TEST_SUITE_P(Buttons, RealDragByButton, testing::Values(1, 3), [](const auto& button) {
    return button.param == 1 ? std::string("Left") : std::string("Right");
});

// A file manager's drag dropped on the folder label of Brimline's slot 1.
TEST_F(RealDrag, FolderFromAnotherProgramLandsOnAFolderLabel) {
    HelperProcess target(QStringLiteral(BRIMLINE_LABEL_TARGET), {"--at", targetPlace});
    HelperProcess source(QStringLiteral(BRIMLINE_DRAG_SOURCE),
                         {"--at", sourcePlace, "--url", folder("写真 2024")});
    const std::optional<QPoint> drop = target.readyPoint();
    const std::optional<QPoint> press = source.readyPoint();
    ASSERT_TRUE(drop && press) << notShown;

    ASSERT_TRUE(PointerDriver::drag(*press, source, *drop, target));

    EXPECT_EQ(target.waitForLine(QStringLiteral("label")), folder("写真 2024"));
    EXPECT_FALSE(source.waitForLine(QStringLiteral("result")).isNull());
    EXPECT_TRUE(target.finish());
    EXPECT_TRUE(source.finish());
}

} // namespace
} // namespace brimline
