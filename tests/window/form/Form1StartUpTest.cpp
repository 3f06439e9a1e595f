/*
 * Checks the main window as it stands right after the fixture builds it, before any measuring
 * cycle has run. The checks cover its fixed title, place and flags, each slot's starting lists,
 * boxes and labels, the default capacity and timer, the gauge's first drawing, the about text and
 * the tab order. Each test reaches controls by object name through the fixture's helpers. A
 * parameterized suite compares every listed control's position and size with its layout rectangle,
 * given in twips and turned into pixels.
 */
#include "Form1Fixture.h"
#include "core/Texts.h"
#include "tests/support/CaseName.h"
#include "window/controls/MultiLineTextBox.h"
#include "window/controls/PictureBox.h"
#include "window/controls/QtText.h"
#include "window/controls/TextBox.h"

#include <QGroupBox>

namespace brimline {
namespace {

using testkit::Form1Fixture;

// Captions in texts are UTF-8 views, so they go through toQString before they are compared with Qt
// strings.
QString text(std::string_view utf8) {
    return toQString(utf8);
}

// Twips at the offscreen screen's 96 dpi: 15 to the pixel.
QRect twips(int left, int top, int width, int height) {
    // Each value is rounded on its own, so twips(240, 40, 1095, 255) gives (16, 3, 73, 17): 40 /
    // 15 = 2.67 rounds up to 3.
    const auto pixels = [](int value) {
        return qRound(value / 15.0);
    };
    // The four values are left, top, width and height, not right and bottom.
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

class Form1StartUpTest : public Form1Fixture {};

TEST_F(Form1StartUpTest, TheWindowIsFixedInSizeAndPlaceWithItsCaptionAndIcon) {
    Form1& window = form();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Brimline v1.06"));
    // These are the layout's twips 4785, 2790, 5730 and 6810 divided by 15.
    EXPECT_EQ(window.geometry(), QRect(319, 186, 382, 454));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull());
}

// No tick has run yet, so every Label1 size caption is still empty and no message has been asked
// for.
TEST_F(Form1StartUpTest, SlotZeroWatchesTheWorkingFolderAndTheOthersAreEmpty) {
    form();
    EXPECT_EQ(caption(QStringLiteral("Label3(0)")), m_start);
    EXPECT_EQ(check(QStringLiteral("Check1(0)")).value(), CheckState::On);
    for (int slot = 0; slot < 3; ++slot) {
        // All three slots start on the working folder's disk and folder, though only slot 0 is
        // checked.
        EXPECT_EQ(driveList(slot).driveText(), m_disk);
        EXPECT_EQ(folderList(slot).path(), m_start);
        EXPECT_EQ(caption(QStringLiteral("Label1(%1)").arg(slot)), QString());
    }
    for (int slot : {1, 2}) {
        EXPECT_EQ(check(QStringLiteral("Check1(%1)").arg(slot)).value(), CheckState::Off);
        EXPECT_EQ(caption(QStringLiteral("Label3(%1)").arg(slot)), QString());
    }
    EXPECT_EQ(caption(QStringLiteral("Label2")), QString());
    EXPECT_TRUE(m_messages.requests().empty());
}

TEST_F(Form1StartUpTest, TheTargetIs650MegabytesInBytesAndMonitoringRuns) {
    form();
    // A divisor of 1 means the limit is counted in bytes; 650,000,000 is the target that goes with
    // Option1(0) being the chosen option.
    EXPECT_EQ(form().capacity().unitDivisor, 1);
    EXPECT_EQ(form().capacity().limitUnits, 650'000'000);
    EXPECT_TRUE(control<OptionButton>(QStringLiteral("Option1(0)")).value());
    for (int choice : {1, 2, 3}) {
        EXPECT_FALSE(control<OptionButton>(QStringLiteral("Option1(%1)").arg(choice)).value());
    }
    // The custom size box keeps its own first text even though the custom option is not chosen.
    EXPECT_EQ(control<TextBox>(QStringLiteral("Text1")).text(), QStringLiteral("1000000000"));
    EXPECT_EQ(check(QStringLiteral("Check2")).value(), CheckState::Off);
    EXPECT_EQ(check(QStringLiteral("Check3")).value(), CheckState::Off);
    EXPECT_EQ(check(QStringLiteral("Check4")).value(), CheckState::Off);
    EXPECT_TRUE(timer().isEnabled());
    EXPECT_EQ(timer().interval(), 2000);
    // Once construction ends, this counter must read 0.
    EXPECT_EQ(form().suppressListEvents(), 0);
}

TEST_F(Form1StartUpTest, TheGaugeIsPreparedWithTheScaleDrawnAndTheBarBlank) {
    form();
    // These match Picture1's layout width and height in twips.
    EXPECT_EQ(form().gaugeWidth(), 5295);
    EXPECT_EQ(form().gaugeHeight(), 255);
    auto& bar = control<PictureBox>(QStringLiteral("Picture1"));
    auto& strip = control<PictureBox>(QStringLiteral("Picture2"));
    const QColor face = bar.palette().color(QPalette::Button);
    // Both a corner pixel and one in the last column still show the button face, so no bar has
    // been drawn.
    EXPECT_EQ(bar.drawing().pixelColor(0, 0), face);
    EXPECT_EQ(bar.drawing().pixelColor(bar.drawing().width() - 1, 5), face);
    // The 100 mark at 5295 / 8 twips; in the strip's own scale that is pixel 44.
    EXPECT_EQ(strip.drawing().pixelColor(44, 0), QColor(0, 0, 0));
    // Pixel 40, just left of the mark, is still the face colour, so the mark is a thin line and
    // not a filled run.
    EXPECT_EQ(strip.drawing().pixelColor(40, 0), face);
}

TEST_F(Form1StartUpTest, TheAboutBoxHoldsThreeLinesAndTakesNoFocus) {
    auto& about = control<MultiLineTextBox>(QStringLiteral("Text2"));
    EXPECT_EQ(about.text(), text(texts::aboutCopyright) + QStringLiteral("\r\n\r\n") +
                                text(texts::aboutHomePage));
    EXPECT_EQ(about.toPlainText().split(QLatin1Char('\n')).size(), 3);
    // A disabled box takes no focus, which is also why Text2 is missing from the tab order below.
    EXPECT_FALSE(about.isEnabled());
}

TEST_F(Form1StartUpTest, TheFocusStartsOnTheFirstDriveListAndFollowsTheLayoutsOrder) {
    // The window must be shown and active, or focusWidget() would be null on the first step.
    form().show();
    QApplication::setActiveWindow(&form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    QStringList order;
    // Twenty focusable controls plus one more step, which wraps back to Drive1(0).
    for (int step = 0; step < 21; ++step) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order,
              (QStringList{"Drive1(0)", "Dir1(0)",   "Option1(0)", "Option1(1)", "Option1(2)",
                           "Check1(0)", "Dir1(1)",   "Drive1(1)",  "Check1(1)",  "Dir1(2)",
                           "Drive1(2)", "Check1(2)", "Option1(3)", "Text1",      "Command1",
                           "Check2",    "Picture1",  "Picture2",   "Check3",     "Check4",
                           "Drive1(0)"}));
}

// The name is the case name, so object names such as Check1(2) are written Check1_2. An empty
// caption leaves the control's text unchecked. PrintTo prints only the name to keep failure output
// short.
struct Placement {
    std::string name;
    QString control;
    QRect twipsRect;
    std::string_view caption;
    friend void PrintTo(const Placement& row, std::ostream* out) { *out << row.name; }
};

class Form1LayoutTest : public Form1Fixture, public ::testing::WithParamInterface<Placement> {};

TEST_P(Form1LayoutTest, EachControlStandsInItsPlaceWithItsCaption) {
    auto& widget = control<QWidget>(GetParam().control);
    // pos() is relative to the parent, so the rectangles of Option1(0), Text1 and Command1 are
    // measured inside Frame1: Option1(0) at (120, 240) twips stands at (8, 16).
    EXPECT_EQ(widget.pos(), GetParam().twipsRect.topLeft());
    EXPECT_EQ(widget.height(), GetParam().twipsRect.height());
    // Borderless captions may run on beyond their box, never short of it.
    EXPECT_GE(widget.width(), GetParam().twipsRect.width());
    if (!GetParam().caption.empty()) {
        // The caption must be both the control's text property and its accessible name.
        EXPECT_EQ(widget.property("text").toString(), text(GetParam().caption));
        EXPECT_EQ(widget.accessibleName(), text(GetParam().caption));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Form1LayoutTest,
    ::testing::Values(
        Placement{"Check2", "Check2", twips(240, 40, 1095, 255), texts::pauseCaption},
        Placement{"Image1", "Image1", twips(1560, 15, 270, 225), {}},
        Placement{"Label4", "Label4", twips(1920, 75, 1815, 255), texts::dropHint},
        Placement{"Check3", "Check3", twips(3960, 40, 1455, 255), texts::topmostCaption},
        Placement{"Check4", "Check4", twips(2880, 480, 2655, 255), texts::kilobyteModeCaption},
        Placement{"Check1_2", "Check1(2)", twips(3840, 960, 1095, 255), texts::monitorCaption},
        Placement{"Label3_1", "Label3(1)", twips(2040, 1320, 1695, 255), {}},
        Placement{"Label1_0", "Label1(0)", twips(240, 1635, 1695, 255), {}},
        Placement{"Drive1_1", "Drive1(1)", twips(2040, 1920, 1695, 300), {}},
        Placement{"Dir1_2", "Dir1(2)", twips(3840, 2280, 1695, 2190), {}},
        Placement{"Picture1", "Picture1", twips(240, 4560, 5295, 255), {}},
        Placement{"Picture2", "Picture2", twips(240, 4800, 5295, 135), {}},
        Placement{"Frame1", "Frame1", twips(240, 5040, 2415, 1575), {}},
        Placement{"Option1_0", "Option1(0)", twips(120, 240, 1575, 255), texts::cd650Caption},
        Placement{"Text1", "Text1", twips(240, 1200, 1215, 270), texts::customSizeInitialText},
        Placement{"Command1", "Command1", twips(1560, 1200, 615, 280), texts::applyCaption},
        Placement{"Option1_1", "Option1(1)", twips(360, 5520, 1575, 255), texts::cd700Caption},
        Placement{"Option1_2", "Option1(2)", twips(360, 5760, 2175, 255), texts::noLimitCaption},
        Placement{"Option1_3", "Option1(3)", twips(360, 6000, 2175, 255), texts::customCaption},
        Placement{"Label2", "Label2", twips(2760, 5160, 2775, 495), {}},
        Placement{"Text2", "Text2", twips(2760, 5880, 2775, 735), {}}),
    testkit::CaseName());

TEST_F(Form1StartUpTest, ContainersAndStackingFollowTheLayout) {
    auto& frame = control<QGroupBox>(QStringLiteral("Frame1"));
    EXPECT_EQ(frame.title(), text(texts::frameCaption));
    EXPECT_EQ(control<OptionButton>(QStringLiteral("Option1(0)")).parentWidget(), &frame);
    for (const char* name : {"Text1", "Command1"}) {
        EXPECT_EQ(control<QWidget>(QString::fromLatin1(name)).parentWidget(), &frame) << name;
    }
    const QObjectList& stack = form().children();
    // Qt keeps a widget's children in stacking order, so a later index in the form's children list
    // paints above an earlier one.
    const auto above = [&](const char* front, const char* back) {
        return stack.indexOf(&control<QWidget>(QString::fromLatin1(front))) >
               stack.indexOf(&control<QWidget>(QString::fromLatin1(back)));
    };
    EXPECT_TRUE(above("Picture2", "Picture1"));
    // Option1(1) to Option1(3) are children of the form rather than of Frame1, and must stack
    // above the frame they lie over.
    EXPECT_TRUE(above("Option1(1)", "Frame1"));
    EXPECT_TRUE(above("Option1(3)", "Frame1"));
    EXPECT_EQ(control<QWidget>(QStringLiteral("Image1")).toolTip(), text(texts::dragOutToolTip));
    EXPECT_TRUE(label(QStringLiteral("Label3(2)")).acceptDrops());
    EXPECT_EQ(label(QStringLiteral("Label3(0)")).palette().color(QPalette::Window),
              QColor(255, 255, 192));
    EXPECT_TRUE(label(QStringLiteral("Label1(1)")).alignment() & Qt::AlignRight);
}

} // namespace
} // namespace brimline
