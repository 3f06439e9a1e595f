#include "Form1Fixture.h"
#include "core/Texts.h"
#include "window/controls/Frame.h"
#include "window/controls/PictureBox.h"
#include "window/controls/QtText.h"

#include <QAccessible>
#include <QImage>

namespace brimline {
namespace {

using testkit::Form1Fixture;

// The rows of an image in which a pixel is darker than the background by a clear margin.
QList<int> inkRows(const QImage& image, const QColor& background) {
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < qGray(background.rgb()) - 64) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

class Form1AppearanceTest : public Form1Fixture {};

// The strip's labels are printed from its top edge in the strip's own face at 8 points. Printed
// the same way on a box four times as tall, no ink of theirs may fall below the strip.
TEST_F(Form1AppearanceTest, EveryScaleLabelShowsWholeInTheStrip) {
    PictureBox& strip = picture(2);
    PictureBox tall(nullptr);
    tall.setFont(strip.font());
    tall.resize(strip.width(), strip.height() * 4);
    tall.setUserScale(5235, 135 * 4);
    tall.clear();
    const float unitsPerMark = 5295.0F / 8 * 5235.0F / 5295.0F;
    for (int mark = 1; mark <= 6; ++mark) {
        tall.textPosition(unitsPerMark * static_cast<float>(mark) + 50, 0);
        tall.fontSize(8);
        tall.print(std::to_string(mark * 100));
    }

    const QColor face = strip.palette().color(QPalette::Button);
    const QList<int> rows = inkRows(tall.drawing(), face);

    ASSERT_FALSE(rows.isEmpty());
    EXPECT_LT(rows.back(), strip.height()) << "the labels' ink runs below the strip";
    // Between the 100 and the 200 mark the strip holds the "100" label, row for row as on the
    // tall box: nothing of it is cut.
    const auto pixel = [&](float units) {
        return static_cast<int>(units * static_cast<float>(strip.width()) / 5235.0F);
    };
    const QRect label(pixel(unitsPerMark + 50), 0,
                      pixel(2 * unitsPerMark) - 2 - pixel(unitsPerMark + 50), strip.height());
    EXPECT_EQ(inkRows(strip.drawing().copy(label), face),
              inkRows(tall.drawing().copy(label.adjusted(0, 0, 0, 3 * strip.height())), face));
}

// A classic frame: the border's top line runs through the middle of the caption, above the
// first option inside it.
TEST_F(Form1AppearanceTest, TheFramesCaptionSitsOnItsBorderAboveTheOptionInside) {
    auto& frame = control<Frame>(QStringLiteral("Frame1"));
    const QImage image = frame.grab().toImage();
    const QColor background = frame.palette().color(QPalette::Window);
    int borderRow = -1;
    const int column = frame.width() - 10; // right of the caption and of every control inside
    for (int y = 0; y < image.height() && borderRow < 0; ++y) {
        if (image.pixelColor(column, y) != background) {
            borderRow = y;
        }
    }
    const QRect caption = frame.captionRect();

    EXPECT_EQ(borderRow, frame.borderTop());
    EXPECT_NEAR(borderRow, caption.center().y(), 1);
    EXPECT_LT(borderRow + 1, option(0).y()) << "the border runs through the option";
    // The caption's ink stands on both sides of the border line, with the line broken for it.
    const QList<int> captionRows =
        inkRows(image.copy(caption), frame.palette().color(QPalette::Window));
    ASSERT_FALSE(captionRows.isEmpty());
    EXPECT_LT(captionRows.front(), borderRow);
    EXPECT_GT(captionRows.back(), borderRow);
    EXPECT_EQ(image.pixelColor(caption.left() + 1, borderRow), background);
}

// A long folder path shows its folder's own name; the whole path stays the label's text, what
// the measuring cycle reads and what a screen reader reads, and is its tool tip.
TEST_F(Form1AppearanceTest, ALongFolderPathIsShortenedInTheMiddleAndKeptWholeEverywhereElse) {
    const QString photos =
        m_tree.folder(QStringLiteral("usb/a rather long folder name/and another one/Photos"));
    form();
    dropFolder(1, photos);
    Label& label3 = label(QStringLiteral("Label3(1)"));

    EXPECT_EQ(label3.caption(), photos);
    EXPECT_EQ(label3.toolTip(), photos);
    EXPECT_EQ(label3.accessibleName(), photos);
    EXPECT_EQ(label3.accessibleDescription(), photos);
    const QString shown = label3.shownText();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/…/Photos"))) << shown.toStdString();
    EXPECT_TRUE(photos.startsWith(shown.left(shown.indexOf(QChar(0x2026)))));
    EXPECT_LE(label3.fontMetrics().horizontalAdvance(shown), label3.contentsRect().width());
    auto* readOut = QAccessible::queryAccessibleInterface(&label3);
    ASSERT_NE(readOut, nullptr);
    EXPECT_EQ(readOut->text(QAccessible::Name), photos);
}

TEST_F(Form1AppearanceTest, AnEmptyFolderLabelDescribesItselfAsADropTarget) {
    form();
    Label& label3 = label(QStringLiteral("Label3(2)"));
    EXPECT_EQ(label3.caption(), QString());
    EXPECT_EQ(label3.accessibleDescription(), toQString(texts::dropHint));
    EXPECT_EQ(label3.shownText(), QString());
}

} // namespace
} // namespace brimline
