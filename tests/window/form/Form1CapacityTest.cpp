/*
 * Tests how the size box `text1`, the choice options and OK (`command1`) together set the box's
 * text, the limit, the selected choices and the messages shown. Each case drives the form through
 * the fixture, by clicking, typing, Tab or a programmatic `setText`, and `expectView` then
 * compares all four results at once. `m_messages` records messages without showing them, except in
 * one test that installs the real message box. `whileMessageOpen` samples text and limit while a
 * message is open, to pin down that the message comes before the change. Each group of cases runs
 * as a parameterised suite named by `CaseName`.
 */
#include "Form1Fixture.h"
#include "core/Texts.h"
#include "tests/support/CaseName.h"
#include "window/controls/QtText.h"

#include <QTimer>
#include <cstdint>
#include <functional>
#include <utility>

namespace brimline {
namespace {

using testkit::Form1Fixture;
using testkit::PrintTo;

const QString ceilingSet = toQString(texts::ceilingSetMessage);
const QString ceilingAsk = toQString(texts::ceilingAskMessage);
// The text the box is expected to show after any rejected or clamped entry.
const QString ceiling = QStringLiteral("2100000000");

// What the user should see after one action on the capacity controls.
struct CapacityView {
    // Empty unless a row names it, so a row without messages fails if any message appears.
    QStringList messages{}; // none unless a row names them
    QString text;
    std::int32_t limit = 0;
    // Indices of the selected options; a failure path can leave two selected, e.g. {0, 3}.
    QList<int> selected;
};

class Form1CapacityTest : public Form1Fixture {
protected:
    void expectView(const CapacityView& expected) {
        EXPECT_EQ(m_messages.texts(), expected.messages);
        EXPECT_EQ(text1().text(), expected.text);
        EXPECT_EQ(limit(), expected.limit);
        EXPECT_EQ(selectedChoices(), expected.selected);
    }

    // The box's text and the limit while the message that the action shows is open.
    std::pair<QString, std::int32_t> whileMessageOpen(const std::function<void()>& action) {
        // The callback runs while the message is open, before `action` returns, so `seen` holds
        // the state at that moment.
        std::pair<QString, std::int32_t> seen;
        m_messages.whileOpen([&](const MessageRequest&) { seen = {text1().text(), limit()}; });
        action();
        // Exactly one message is required, so `seen` cannot come from a second message.
        EXPECT_EQ(m_messages.requests().size(), 1U);
        return seen;
    }

    // The user clicks into the box and replaces its text by typing.
    void type(const QString& text) {
        // Clicking gives the box the focus as a user would, so leaving it later raises LostFocus.
        QTest::mouseClick(&text1(), Qt::LeftButton);
        ASSERT_TRUE(text1().hasFocus());
        // Select all, then Backspace, then type: this replaces the whole text even when the new
        // text is empty.
        text1().selectAll();
        QTest::keyClick(&text1(), Qt::Key_Backspace);
        QTest::keyClicks(&text1(), text);
    }

    // The box's text as a program setting it would leave it: no focus, no LostFocus.
    void setCustomSize(const QString& text) {
        // Without the focus, `setText` cannot be followed by a LostFocus that commits the text
        // before the action under test.
        ASSERT_FALSE(text1().hasFocus());
        text1().setText(text);
    }
};

struct SizeCase {
    std::string name;
    QString typed;
    CapacityView after;
};

// Option 1 is clicked first (limit 700'000'000), then OK applies the box. For example, "abc" keeps
// 700'000'000 but resets the text to the ceiling, and "12.5" gives 12 because halves round to
// even.
const SizeCase okCases[] = {
    {.name = "plainNumber",
     .typed = "1000000000",
     .after = {.text = "1000000000", .limit = 1'000'000'000, .selected = {1}}},
    {.name = "nonNumericKeepsTheLimit",
     .typed = "abc",
     .after = {.text = ceiling, .limit = 700'000'000, .selected = {1}}},
    {.name = "emptyKeepsTheLimit",
     .typed = "",
     .after = {.text = ceiling, .limit = 700'000'000, .selected = {1}}},
    {.name = "ceilingItself",
     .typed = "2100000000",
     .after = {.text = "2100000000", .limit = 2'100'000'000, .selected = {1}}},
    {.name = "aboveTheCeiling",
     .typed = "2100000001",
     .after = {.messages = {ceilingSet}, .text = ceiling, .limit = 2'100'000'000, .selected = {1}}},
    {.name = "outOfRange",
     .typed = "3000000000",
     .after = {.messages = {ceilingAsk}, .text = ceiling, .limit = 2'100'000'000, .selected = {1}}},
    {.name = "negativeOutOfRange",
     .typed = "-3000000000",
     .after = {.messages = {ceilingAsk}, .text = ceiling, .limit = 2'100'000'000, .selected = {1}}},
    {.name = "negative", .typed = "-5", .after = {.text = "-5", .limit = -5, .selected = {1}}},
    {.name = "halfRoundsToEven",
     .typed = "12.5",
     .after = {.text = "12.5", .limit = 12, .selected = {1}}},
    {.name = "zero", .typed = "0", .after = {.text = "0", .limit = 0, .selected = {1}}},
};

class Form1ApplyTest : public Form1CapacityTest, public ::testing::WithParamInterface<SizeCase> {};

// OK is pressed while another control has the focus: only its own Click runs.
TEST_P(Form1ApplyTest, OkAppliesTheCustomSizeAndLeavesTheChoicesAlone) {
    showActive();
    click(option(1));
    // Option 1 is clicked before the custom size is set, so its own Click cannot commit the box.
    setCustomSize(GetParam().typed);

    click(command1());

    expectView(GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Texts, Form1ApplyTest, ::testing::ValuesIn(okCases), testkit::CaseName());

// No option is clicked, so selection {0} and 650'000'000 in the rows that keep the limit are the
// form's starting state. "13.5" gives 14: halves round to even.
const SizeCase leaveCases[] = {
    {.name = "plainNumber",
     .typed = "1000000000",
     .after = {.text = "1000000000", .limit = 1'000'000'000, .selected = {0}}},
    {.name = "nonNumericKeepsTheLimit",
     .typed = "abc",
     .after = {.text = ceiling, .limit = 650'000'000, .selected = {0}}},
    {.name = "emptyKeepsTheLimit",
     .typed = "",
     .after = {.text = ceiling, .limit = 650'000'000, .selected = {0}}},
    {.name = "aboveTheCeiling",
     .typed = "2100000001",
     .after = {.messages = {ceilingSet}, .text = ceiling, .limit = 2'100'000'000, .selected = {0}}},
    {.name = "outOfRange",
     .typed = "3000000000",
     .after = {.messages = {ceilingAsk}, .text = ceiling, .limit = 2'100'000'000, .selected = {0}}},
    {.name = "negative", .typed = "-5", .after = {.text = "-5", .limit = -5, .selected = {0}}},
    {.name = "halfRoundsToEven",
     .typed = "13.5",
     .after = {.text = "13.5", .limit = 14, .selected = {0}}},
};

class Form1LeaveBoxTest : public Form1CapacityTest,
                          public ::testing::WithParamInterface<SizeCase> {};

TEST_P(Form1LeaveBoxTest, LeavingTheBoxCommitsTheCustomSize) {
    showActive();
    type(GetParam().typed);

    // Tab moves the focus on to OK (checked below), which raises the box's LostFocus.
    QTest::keyClick(&text1(), Qt::Key_Tab);

    EXPECT_EQ(QApplication::focusWidget(), &command1());
    expectView(GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Texts, Form1LeaveBoxTest, ::testing::ValuesIn(leaveCases),
                         testkit::CaseName());

TEST_F(Form1CapacityTest, LeavingTheBoxCommitsEvenAnUnchangedText) {
    showActive();
    QTest::mouseClick(&text1(), Qt::LeftButton);
    // Already selected, the choice raises no Click: what follows is the box's doing.
    click(option(0));
    EXPECT_EQ(limit(), 1'000'000'000);
}

TEST_F(Form1CapacityTest, TheMessageIsReadBeforeTheTextAndTheLimitChange) {
    showActive();
    type(QStringLiteral("3000000000"));

    const auto seen = whileMessageOpen([&] { QTest::keyClick(&text1(), Qt::Key_Tab); });

    // While the message is open, the typed text and the starting limit are still in place; only
    // after it does the limit become the ceiling.
    EXPECT_EQ(seen, std::make_pair(QStringLiteral("3000000000"), 650'000'000));
    EXPECT_EQ(limit(), 2'100'000'000);
}

// The user types into the box and then presses a control: the LostFocus of the box runs
// first, the Click of the pressed control after it, unless the LostFocus showed a message.
struct TypedThenPressed {
    std::string name;
    QString typed;
    QString pressed;
    CapacityView after;
};

// A message from the LostFocus swallows the press: for "3000000000" then Option1(1), choice 0
// stays selected. Without a message both handlers run in order, so "1000000000" then Option1(1)
// ends at the option's 700'000'000.
const TypedThenPressed typedThenPressedCases[] = {
    {.name = "sizeThenChoiceEndsWithTheChoicesLimit",
     .typed = "1000000000",
     .pressed = "Option1(1)",
     .after = {.text = "1000000000", .limit = 700'000'000, .selected = {1}}},
    {.name = "nonNumericThenChoice",
     .typed = "abc",
     .pressed = "Option1(1)",
     .after = {.text = ceiling, .limit = 700'000'000, .selected = {1}}},
    {.name = "sizeThenCustomChoice",
     .typed = "123456",
     .pressed = "Option1(3)",
     .after = {.text = "123456", .limit = 123'456, .selected = {3}}},
    // The box replaced the text before OK ran, and OK applies the replacement.
    {.name = "nonNumericThenOk",
     .typed = "abc",
     .pressed = "Command1",
     .after = {.text = ceiling, .limit = 2'100'000'000, .selected = {0}}},
    {.name = "tooLargeThenOkShowsOneMessage",
     .typed = "3000000000",
     .pressed = "Command1",
     .after = {.messages = {ceilingAsk}, .text = ceiling, .limit = 2'100'000'000, .selected = {0}}},
    {.name = "tooLargeThenChoiceKeepsTheBoxsLimit",
     .typed = "3000000000",
     .pressed = "Option1(1)",
     .after = {.messages = {ceilingAsk}, .text = ceiling, .limit = 2'100'000'000, .selected = {0}}},
    {.name = "aboveCeilingThenCustomChoice",
     .typed = "2100000001",
     .pressed = "Option1(3)",
     .after = {.messages = {ceilingSet}, .text = ceiling, .limit = 2'100'000'000, .selected = {0}}},
};

class Form1TypedThenPressedTest : public Form1CapacityTest,
                                  public ::testing::WithParamInterface<TypedThenPressed> {};

TEST_P(Form1TypedThenPressedTest, EndsAsTheUserExpects) {
    showActive();
    type(GetParam().typed);

    click(control<QAbstractButton>(GetParam().pressed));

    expectView(GetParam().after);
    // The pressed button must not be left showing as down, even when a message took its press.
    EXPECT_FALSE(control<QAbstractButton>(GetParam().pressed).isDown());
}

INSTANTIATE_TEST_SUITE_P(Presses, Form1TypedThenPressedTest,
                         ::testing::ValuesIn(typedThenPressedCases), testkit::CaseName());

TEST_F(Form1CapacityTest, AChoiceWhosePressAMessageTookWorksAtTheNextClick) {
    showActive();
    type(QStringLiteral("3000000000"));
    // This first click is taken by the message, so the assertion that follows still sees choice 0.
    click(option(1));
    ASSERT_EQ(selectedChoices(), QList<int>{0});

    click(option(1));

    EXPECT_EQ(selectedChoices(), QList<int>{1});
    EXPECT_EQ(limit(), 700'000'000);
    // Only the first click showed a message; the box already held the ceiling when the second
    // click came.
    EXPECT_EQ(m_messages.texts().size(), 1);
}

// The real message box takes the release of the press; the pressed choice is not left down
// waiting for it and does not click when the test's release arrives afterwards.
TEST_F(Form1CapacityTest, WithTheRealMessageBoxThePressedChoiceNeitherClicksNorStaysDown) {
    showActive();
    type(QStringLiteral("3000000000"));
    const MessageBox::Presenter recorder = MessageBox::setPresenter(&MessageBox::present);
    QString shown;
    QTimer answer;
    // The real box runs its own event loop inside the press, so a 10 ms timer polls for it, reads
    // its text and presses OK once.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            answer.stop();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
    });
    answer.start(10);

    // Press and release are sent apart so the release arrives only after the message has closed.
    QTest::mousePress(&option(1), Qt::LeftButton, {}, QPoint(4, option(1).height() / 2));
    // This is sampled after the press returns, that is, after the modal message has been answered.
    const bool downAfterMessage = option(1).isDown();
    QTest::mouseRelease(&option(1), Qt::LeftButton, {}, QPoint(4, option(1).height() / 2));
    MessageBox::setPresenter(recorder);

    // The real box shows the text with display line breaks, unlike the recorded text.
    EXPECT_EQ(shown, withDisplayLineBreaks(ceilingAsk));
    EXPECT_FALSE(downAfterMessage);
    EXPECT_EQ(selectedChoices(), QList<int>{0});
    EXPECT_EQ(limit(), 2'100'000'000);
    EXPECT_EQ(text1().text(), ceiling);
}

// A choice clicked while the focus is elsewhere, from a starting choice and custom size.
struct ChoiceCase {
    std::string name;
    int before;
    QString customSize;
    int clicked;
    CapacityView after;
};

// The custom choice (3) takes any number, even 2147483647 above the ceiling, with no message. On
// "abc", "" or an out-of-range size it shows `ceilingAsk` and sets the ceiling; from choice 0 that
// leaves {0, 3} selected, from choice 1 only {3}.
const ChoiceCase choiceCases[] = {
    {.name = "cd700While650ClearsTheFramesChoice",
     .before = 0,
     .customSize = "1000000000",
     .clicked = 1,
     .after = {.text = "1000000000", .limit = 700'000'000, .selected = {1}}},
    {.name = "cd650WhileCustomClearsCustom",
     .before = 3,
     .customSize = "1000000000",
     .clicked = 0,
     .after = {.text = "1000000000", .limit = 650'000'000, .selected = {0}}},
    {.name = "noLimit",
     .before = 0,
     .customSize = "1000000000",
     .clicked = 2,
     .after = {.text = "1000000000", .limit = 0, .selected = {2}}},
    {.name = "customTakesTheSize",
     .before = 0,
     .customSize = "1000000000",
     .clicked = 3,
     .after = {.text = "1000000000", .limit = 1'000'000'000, .selected = {3}}},
    {.name = "customTakesASizeAboveTheCeiling",
     .before = 1,
     .customSize = "2147483647",
     .clicked = 3,
     .after = {.text = "2147483647", .limit = 2'147'483'647, .selected = {3}}},
    {.name = "customTakesANegativeSize",
     .before = 2,
     .customSize = "-5",
     .clicked = 3,
     .after = {.text = "-5", .limit = -5, .selected = {3}}},
    // The failure path clears nothing: the frame's choice stays selected beside the custom one.
    {.name = "customFailureWhile650ShowsTwoChoices",
     .before = 0,
     .customSize = "abc",
     .clicked = 3,
     .after =
         {.messages = {ceilingAsk}, .text = ceiling, .limit = 2'100'000'000, .selected = {0, 3}}},
    {.name = "customFailureWhile700",
     .before = 1,
     .customSize = "",
     .clicked = 3,
     .after = {.messages = {ceilingAsk}, .text = ceiling, .limit = 2'100'000'000, .selected = {3}}},
    {.name = "customFailureOutOfRange",
     .before = 0,
     .customSize = "3000000000",
     .clicked = 3,
     .after =
         {.messages = {ceilingAsk}, .text = ceiling, .limit = 2'100'000'000, .selected = {0, 3}}},
};

class Form1ChoiceTest : public Form1CapacityTest,
                        public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Form1ChoiceTest, SetsTheLimitAndClearsTheOtherChoices) {
    const ChoiceCase& row = GetParam();
    showActive();
    click(option(row.before));
    ASSERT_EQ(selectedChoices(), QList<int>{row.before});
    // The size is set only after the starting choice is clicked, so that click cannot apply it.
    setCustomSize(row.customSize);

    click(option(row.clicked));

    expectView(row.after);
}

INSTANTIATE_TEST_SUITE_P(Choices, Form1ChoiceTest, ::testing::ValuesIn(choiceCases),
                         testkit::CaseName());

TEST_F(Form1CapacityTest, TheCustomChoicesFailureMessageComesBeforeTheTextAndTheLimit) {
    // The form is not made active and nothing takes the focus, so no LostFocus can take part.
    form();
    setCustomSize(QStringLiteral("abc"));

    const auto seen = whileMessageOpen([&] { click(option(3)); });

    // The text and the starting limit are still in place while the failure message is open.
    EXPECT_EQ(seen, std::make_pair(QStringLiteral("abc"), 650'000'000));
    EXPECT_EQ(limit(), 2'100'000'000);
}

TEST_F(Form1CapacityTest, EnterOnTheFocusedOkButtonPressesItAsSpaceDoes) {
    showActive();
    // Each key gets its own size, so each limit proves that this key pressed OK, not a leftover
    // from the key before it.
    const std::pair<Qt::Key, std::int32_t> presses[] = {
        {Qt::Key_Return, 111}, {Qt::Key_Enter, 222}, {Qt::Key_Space, 333}};
    for (const auto& [key, size] : presses) {
        command1().setFocus();
        ASSERT_TRUE(command1().hasFocus());
        // This is set programmatically while OK has the focus, so no LostFocus of the box runs.
        text1().setText(QString::number(size));

        QTest::keyClick(&command1(), key);

        EXPECT_EQ(limit(), size) << QKeySequence(key).toString().toStdString();
    }
}

// The gauge's two boxes are in the focus order; a click into them takes the focus from the
// size box as Tab does, so the typed size is committed.
TEST_F(Form1CapacityTest, ClickingTheGaugeLeavesTheSizeBoxAndCommitsTheSize) {
    for (const int number : {1, 2}) {
        // Each pass makes the form active again and retypes, since the previous pass left the
        // focus on a gauge box.
        showActive();
        type(QStringLiteral("2100000001"));

        QTest::mouseClick(&picture(number), Qt::LeftButton);

        EXPECT_EQ(QApplication::focusWidget(), &picture(number));
        EXPECT_EQ(limit(), 2'100'000'000) << "Picture" << number;
        // The recorded messages build up across passes: one after the first gauge box, two after
        // the second.
        EXPECT_EQ(m_messages.texts().size(), number);
    }
}

} // namespace
} // namespace brimline
