/*
 * Gives the form tests one real window over fake drives, plus helpers that act on it as a user
 * would. The constructor registers three drives in FakeDriveCatalog before any window exists.
 * form() builds the window lazily on its first call, so a test can still change m_drives or
 * m_provider before that call. Every control helper finds its widget by object name through
 * control(), which throws when the name is missing. tick, click, drop and dropFolder drive the
 * timer, the buttons and drag-and-drop.
 */
#pragma once

#include "tests/fakes/FakeDriveCatalog.h"
#include "tests/fakes/MessageRecorder.h"
#include "tests/support/QtTemporaryTree.h"
#include "window/controls/CheckBox.h"
#include "window/controls/CommandButton.h"
#include "window/controls/DriveList.h"
#include "window/controls/FolderList.h"
#include "window/controls/Label.h"
#include "window/controls/OptionButton.h"
#include "window/controls/PictureBox.h"
#include "window/controls/TextBox.h"
#include "window/controls/Timer.h"
#include "window/form/Form1.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

namespace brimline::testkit {

// The real window on drives rooted in a temporary tree: "disk" holds the working folder
// "disk/start", "usb" is labelled PHOTOS, "cd" is not ready. Messages are recorded.
class Form1Fixture : public ::testing::Test {
protected:
    // cd is listed but marked not ready, and disk/start becomes the working folder.
    Form1Fixture() {
        m_drives->addDrive(m_disk.toStdString());
        m_drives->addDrive(m_usb.toStdString(), "PHOTOS");
        m_drives->addDrive(m_cd.toStdString());
        m_drives->setNotReady(m_cd.toStdString());
        m_drives->setWorkingFolder(m_start.toStdString());
    }

    Form1& form() {
        // Built once and then reused; the constructor that takes a provider is used only when
        // m_provider is set, so a test must set it before its first call to form().
        if (!m_form) {
            m_form = m_provider ? std::make_unique<Form1>(m_drives, m_provider)
                                : std::make_unique<Form1>(m_drives);
        }
        return *m_form;
    }

    // Names follow the window's control names, such as "Label3(1)"; throwing on a misspelt name
    // turns it into a test error rather than a null dereference.
    template <typename Control> Control& control(const QString& name) {
        auto* found = form().findChild<Control*>(name);
        if (found == nullptr) {
            throw std::runtime_error("no control " + name.toStdString());
        }
        return *found;
    }
    CheckBox& check(const QString& name) { return control<CheckBox>(name); }
    Label& label(const QString& name) { return control<Label>(name); }
    DriveList& driveList(int slot) {
        return control<DriveList>(QStringLiteral("Drive1(%1)").arg(slot));
    }
    FolderList& folderList(int slot) {
        return control<FolderList>(QStringLiteral("Dir1(%1)").arg(slot));
    }
    QString caption(const QString& name) { return label(name).caption(); }
    Timer& timer() { return control<Timer>(QStringLiteral("Timer1")); }
    OptionButton& option(int choice) {
        return control<OptionButton>(QStringLiteral("Option1(%1)").arg(choice));
    }
    TextBox& text1() { return control<TextBox>(QStringLiteral("Text1")); }
    CommandButton& command1() { return control<CommandButton>(QStringLiteral("Command1")); }
    PictureBox& picture(int number) {
        return control<PictureBox>(QStringLiteral("Picture%1").arg(number));
    }
    // The stored limit in the form's units, such as 650,000,000 for the 650 choice in byte mode,
    // or 0 in kilobyte mode.
    std::int32_t limit() { return form().capacity().limitUnits; }
    QList<int> selectedChoices() {
        QList<int> selected;
        // Collects, from 0 to 3, each option button whose value is set.
        for (int choice = 0; choice < 4; ++choice) {
            if (option(choice).value()) {
                selected << choice;
            }
        }
        return selected;
    }

    // The window shown and active: only then does the focus move between its controls.
    void showActive() {
        form().show();
        QApplication::setActiveWindow(&form());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }

    // Fires Timer1 on demand, so a test does not wait out its interval.
    void tick() { timer().elapse(); }

    void click(QAbstractButton& button) {
        // Clicks with the left button and no modifiers, at x = 4 and half the button's height.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(4, button.height() / 2));
    }

    // A drop as the user makes it: the drag enters the label, then is let go over it.
    void drop(int slot, const QMimeData& data) {
        Label& target = label(QStringLiteral("Label3(%1)").arg(slot));
        // Both events are sent directly to the label. processEvents then lets any queued work the
        // drop started finish before the test looks at the slot.
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &enter);
        QDropEvent dropEvent(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &dropEvent);
        QApplication::processEvents();
    }
    void dropFolder(int slot, const QString& path) {
        QMimeData data;
        // A single local-file URL, which QMimeData carries as text/uri-list.
        data.setUrls({QUrl::fromLocalFile(path)});
        drop(slot, data);
    }

    // Declared before the path members so that it exists when their initializers create folders in
    // it; moving it below them would use it before it is constructed.
    QtTemporaryTree m_tree;
    QString m_disk = m_tree.folder(QStringLiteral("disk"));
    QString m_usb = m_tree.folder(QStringLiteral("usb"));
    QString m_cd = m_tree.folder(QStringLiteral("cd"));
    QString m_start = m_tree.folder(QStringLiteral("disk/start"));
    std::shared_ptr<FakeDriveCatalog> m_drives = std::make_shared<FakeDriveCatalog>();
    MessageRecorder m_messages;
    // The window's folder sizes, when a test gives them in place of the walker's.
    FolderSizeProviderFactory m_provider;
    // Null until the first call to form().
    std::unique_ptr<Form1> m_form;
};

} // namespace brimline::testkit
