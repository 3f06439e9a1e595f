/*
 * Checks elidedPath against a table of rows, each with a path and a text whose width in the
 * default font sets the box width. The result must equal the row's expected text, or Qt's own
 * middle elision when that is empty, and must never be wider than the box. Measuring from the font
 * keeps the rows valid whatever face the machine has.
 */
#include "window/controls/ElidedPath.h"

#include "tests/support/CaseName.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace brimline {
namespace {

struct Shortening {
    std::string name;
    QString path;
    QString fitting; // the box is exactly as wide as this text
    QString shown;   // empty: as Qt elides the path in its middle
    friend void PrintTo(const Shortening& row, std::ostream* out) { *out << row.name; }
};

class ElidedPathTest : public ::testing::TestWithParam<Shortening> {};

// Widths come from the font itself, so the rows hold whatever face the machine has.
TEST_P(ElidedPathTest, KeepsTheFolderNameWholeAndAsManyLeadingFoldersAsFit) {
    const QFontMetrics metrics{QFont()};
    const Shortening& row = GetParam();
    // The box is exactly as wide as `fitting`: "/home/ann/…/Photo" is one letter short of
    // "/home/ann/…/Photos", so that row expects one fewer leading folder, "/home/…/Photos".
    const int width = metrics.horizontalAdvance(row.fitting);
    const QString expected =
        row.shown.isEmpty() ? metrics.elidedText(row.path, Qt::ElideMiddle, width) : row.shown;

    const QString shown = elidedPath(row.path, metrics, width);

    EXPECT_EQ(shown, expected);
    // This holds even for the rows that expect Qt's elision, so both results must fit the box.
    EXPECT_LE(metrics.horizontalAdvance(shown), width);
}

// Root, then home, ann, collection and 2024 above the folder Photos, so the rows can drop folders
// one at a time.
const QString deep = QStringLiteral("/home/ann/collection/2024/Photos");

INSTANTIATE_TEST_SUITE_P(
    Widths, ElidedPathTest,
    ::testing::Values(
        Shortening{"fits", deep, deep, deep},
        Shortening{"dropsOneFolder", deep, QStringLiteral("/home/ann/collection/…/Photos"),
                   QStringLiteral("/home/ann/collection/…/Photos")},
        Shortening{"keepsTwoLeadingFolders", deep, QStringLiteral("/home/ann/…/Photos"),
                   QStringLiteral("/home/ann/…/Photos")},
        Shortening{"justShortOfTwoKeepsOne", deep, QStringLiteral("/home/ann/…/Photo"),
                   QStringLiteral("/home/…/Photos")},
        Shortening{"onlyTheName", deep, QStringLiteral("/…/Photos"), QStringLiteral("/…/Photos")},
        Shortening{"trailingSlashStaysWithTheName", QStringLiteral("/media/ann/archive/usb/"),
                   QStringLiteral("/media/…/usb/"), QStringLiteral("/media/…/usb/")},
        Shortening{"nameTooLongItself", deep, QStringLiteral("/…/Phot"), {}},
        Shortening{"japaneseNames", QStringLiteral("/home/ann/写真/2024年/夏休み"),
                   QStringLiteral("/home/…/夏休み"), QStringLiteral("/home/…/夏休み")}),
    testkit::CaseName());

} // namespace
} // namespace brimline
