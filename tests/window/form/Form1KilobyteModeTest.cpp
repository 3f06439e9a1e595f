/*
 * Tests Check4, which switches the window between byte and kilobyte units. ChangeLog watches
 * chosen controls through an event filter and toggled connections. It records each show, hide,
 * enable, disable and toggle, tagged with the form's limit at that instant, so a test can assert
 * the exact order in which the switch changes controls and stores the limit. expectBytesMode and
 * expectKilobyteMode check the end state each mode must reach. The tests cover entering from
 * different selections, leaving, repeated switching, and clicks on controls that kilobyte mode
 * disables.
 */
#include "Form1Fixture.h"

#include <QAbstractButton>
#include <QEvent>

namespace brimline {
namespace {

using testkit::Form1Fixture;

// Notes every change of the watched controls as it happens, with the limit at that moment:
// shown or hidden, enabled or disabled, selected or checked on and off.
class ChangeLog : public QObject {
public:
    // Holds the form by reference, so a log must not outlive the window it reads the limit from.
    ChangeLog(const Form1& form, const QList<QWidget*>& watched) : m_form(form) {
        for (QWidget* control : watched) {
            control->installEventFilter(this);
            // Buttons are also connected to toggled, because the filter below records only enable,
            // show and hide events.
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                connect(button, &QAbstractButton::toggled, this,
                        [this, button](bool on) { note(*button, on ? "on" : "off"); });
            }
        }
    }

    [[nodiscard]] const QStringList& entries() const { return m_entries; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto& control = *static_cast<QWidget*>(watched);
        if (event->type() == QEvent::EnabledChange) {
            note(control, control.isEnabled() ? "enabled" : "disabled");
        } else if (event->type() == QEvent::ShowToParent) {
            note(control, "shown");
        } else if (event->type() == QEvent::HideToParent) {
            note(control, "hidden");
        }
        // Returning false lets every event reach the control; the log only watches.
        return false;
    }

private:
    void note(const QWidget& control, const char* change) {
        // Produces entries such as "Check4 on, limit 700000000". The limit is read as each change
        // happens, so the entries show whether it was stored before or after that change.
        m_entries << QStringLiteral("%1 %2, limit %3")
                         .arg(control.objectName(), QLatin1String(change))
                         .arg(m_form.capacity().limitUnits);
    }

    const Form1& m_form;
    QStringList m_entries;
};

class Form1KilobyteModeTest : public Form1Fixture {
protected:
    CheckBox& check4() { return check(QStringLiteral("Check4")); }
    CheckBox& monitorBox(int slot) { return check(QStringLiteral("Check1(%1)").arg(slot)); }

    // The order of this list does not set the order of the entries, which follow the order in
    // which the form makes its changes.
    QList<QWidget*> unitControls() {
        QList<QWidget*> controls{&check4(), &picture(1), &picture(2)};
        for (int choice = 0; choice < 4; ++choice) {
            controls << &option(choice);
        }
        controls << &text1() << &command1();
        for (int slot = 0; slot < 3; ++slot) {
            controls << &monitorBox(slot);
        }
        return controls;
    }

    // The state that each mode guarantees, whatever came before it.
    void expectBytesMode() {
        // Byte mode: divisor 1, all four choices, Text1 and Command1 usable, and both pictures
        // visible. The selected choice is checked separately, because it depends on how the mode
        // was reached.
        EXPECT_EQ(form().capacity().unitDivisor, 1);
        EXPECT_EQ(check4().value(), CheckState::Off);
        for (int choice = 0; choice < 4; ++choice) {
            EXPECT_TRUE(option(choice).isEnabled()) << choice;
        }
        EXPECT_TRUE(text1().isEnabled());
        EXPECT_TRUE(command1().isEnabled());
        EXPECT_TRUE(picture(1).isVisibleTo(&form()));
        EXPECT_TRUE(picture(2).isVisibleTo(&form()));
    }
    void expectKilobyteMode() {
        // Kilobyte mode: divisor 1024, option 2 is the only enabled and selected choice, and the
        // limit is 0.
        EXPECT_EQ(form().capacity().unitDivisor, 1024);
        EXPECT_EQ(check4().value(), CheckState::On);
        EXPECT_EQ(selectedChoices(), QList<int>{2});
        for (int choice : {0, 1, 3}) {
            EXPECT_FALSE(option(choice).isEnabled()) << choice;
        }
        EXPECT_TRUE(option(2).isEnabled());
        EXPECT_FALSE(text1().isEnabled());
        EXPECT_FALSE(command1().isEnabled());
        EXPECT_FALSE(picture(1).isVisibleTo(&form()));
        EXPECT_FALSE(picture(2).isVisibleTo(&form()));
        EXPECT_EQ(limit(), 0);
    }
};

TEST_F(Form1KilobyteModeTest, EnteringWhile700IsSelectedLeavesNoLimitAsTheOnlyChoice) {
    m_tree.file(QStringLiteral("disk/start/a.bin"), 10 * 1024);
    showActive();
    click(option(1));
    // Option 1 selects 700. Checking slot 1 copies its folder list's path, disk/start, so two
    // slots watch the same folder.
    click(monitorBox(1));
    ChangeLog log(form(), unitControls());

    click(check4());

    // The limit is still 700000000 when option 2 turns on and when option 1 turns off. It is 0 by
    // the time Text1 is disabled, so it is stored after the toolkit has cleared option 1.
    EXPECT_EQ(log.entries(), (QStringList{
                                 "Check4 on, limit 700000000",
                                 "Picture1 hidden, limit 700000000",
                                 "Picture2 hidden, limit 700000000",
                                 "Option1(3) disabled, limit 700000000",
                                 "Option1(0) disabled, limit 700000000",
                                 "Option1(1) disabled, limit 700000000",
                                 "Option1(2) on, limit 700000000",
                                 // Cleared by the toolkit, then the Click stores the limit.
                                 "Option1(1) off, limit 700000000",
                                 "Text1 disabled, limit 0",
                                 "Command1 disabled, limit 0",
                             }));
    expectKilobyteMode();
    EXPECT_EQ(monitorBox(0).value(), CheckState::On);
    EXPECT_EQ(monitorBox(1).value(), CheckState::On);
    EXPECT_EQ(monitorBox(2).value(), CheckState::Off);
    // Both slots measure disk/start's 10,240 bytes. 10240 / 1024 shows as 10K for each, and the
    // two give a total of 20K with no verdict, since the limit is 0.
    tick();
    EXPECT_EQ(caption(QStringLiteral("Label1(0)")), QStringLiteral("10Kバイト"));
    EXPECT_EQ(caption(QStringLiteral("Label2")), QStringLiteral("合計は 20Kバイトです"));
    EXPECT_TRUE(m_messages.requests().empty());
}

// OK can set a limit while "no limit" shows as selected; that byte limit must not survive
// into kilobyte mode, where every total is judged in kilobytes.
TEST_F(Form1KilobyteModeTest, EnteringWhileNoLimitShowsWithACustomLimitStillClearsTheLimit) {
    m_tree.file(QStringLiteral("disk/start/a.bin"), 10 * 1024);
    showActive();
    click(option(2));
    // With "no limit" selected, OK still stores a limit; the assert pins it at 1,000,000,000
    // before the switch.
    click(command1());
    ASSERT_EQ(limit(), 1'000'000'000);

    click(check4());

    expectKilobyteMode();
    tick();
    // Only slot 0 is checked here, so the total is one 10K folder, judged against no limit.
    EXPECT_EQ(caption(QStringLiteral("Label2")), QStringLiteral("合計は 10Kバイトです"));
}

TEST_F(Form1KilobyteModeTest, LeavingSelects650UnchecksEverySlotAndKeepsTheCustomText) {
    showActive();
    click(monitorBox(1));
    for (int slot = 0; slot < 3; ++slot) {
        // Overwritten captions show afterwards which boxes ran their Click when the mode was left.
        label(QStringLiteral("Label3(%1)").arg(slot)).setCaption(QStringLiteral("as it was"));
    }
    text1().setText(QStringLiteral("777"));
    click(check4());
    ChangeLog log(form(), unitControls());

    click(check4());

    // Option 0 turns on while the limit is still 0, and the limit is 650000000 by the time option
    // 2 turns off. Both checked monitor boxes are cleared after that, and Text1 and Command1 are
    // enabled last.
    EXPECT_EQ(log.entries(), (QStringList{
                                 "Check4 off, limit 0",
                                 "Picture1 shown, limit 0",
                                 "Picture2 shown, limit 0",
                                 "Option1(3) enabled, limit 0",
                                 "Option1(0) enabled, limit 0",
                                 "Option1(1) enabled, limit 0",
                                 "Option1(0) on, limit 0",
                                 "Option1(2) off, limit 650000000",
                                 "Check1(0) off, limit 650000000",
                                 "Check1(1) off, limit 650000000",
                                 "Text1 enabled, limit 650000000",
                                 "Command1 enabled, limit 650000000",
                             }));
    expectBytesMode();
    EXPECT_EQ(selectedChoices(), QList<int>{0});
    EXPECT_EQ(limit(), 650'000'000);
    EXPECT_EQ(text1().text(), QStringLiteral("777"));
    // Each box that changed ran its Click, which copies the folder list's path; slot 2 was
    // already unchecked and keeps its label.
    EXPECT_EQ(caption(QStringLiteral("Label3(0)")), m_start);
    EXPECT_EQ(caption(QStringLiteral("Label3(1)")), m_start);
    EXPECT_EQ(caption(QStringLiteral("Label3(2)")), QStringLiteral("as it was"));
    // With every slot unchecked, nothing is measured and the whole 650,000,000 remains.
    tick();
    EXPECT_EQ(caption(QStringLiteral("Label2")),
              QStringLiteral("650,000,000バイト、余裕があります"));
}

TEST_F(Form1KilobyteModeTest, EverySwitchRunsTheWholeSequence) {
    showActive();
    // Option 3 sets a limit of 1,000,000,000, yet leaving kilobyte mode still lands on option 0
    // and 650,000,000 rather than on this earlier choice.
    click(option(3));
    ASSERT_EQ(limit(), 1'000'000'000);

    click(check4());
    expectKilobyteMode();
    click(check4());
    expectBytesMode();
    EXPECT_EQ(selectedChoices(), QList<int>{0});
    EXPECT_EQ(limit(), 650'000'000);
    click(check4());
    expectKilobyteMode();
}

TEST_F(Form1KilobyteModeTest, TheDisabledControlsTakeNoClicks) {
    showActive();
    click(check4());

    // Each click lands on a disabled control, so no choice changes, no limit is stored and no
    // message appears.
    click(option(0));
    click(option(3));
    click(command1());

    expectKilobyteMode();
    EXPECT_TRUE(m_messages.requests().empty());
}

} // namespace
} // namespace brimline
