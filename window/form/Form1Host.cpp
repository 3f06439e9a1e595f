/*
 * Answers the measuring cycle's host calls by reading or writing one control per call, converting
 * between std::string and QString at this boundary. Messages and measurements go through m_wait,
 * which is told before a message box opens and runs each measurement the cycle hands over.
 */
#include "window/controls/CheckBox.h"
#include "window/controls/Label.h"
#include "window/controls/MessageBox.h"
#include "window/controls/PictureBox.h"
#include "window/controls/QtText.h"
#include "window/controls/Timer.h"
#include "window/form/Form1.h"

namespace brimline {

std::string Form1::folderText(int slot) {
    return toStdString(m_label3[slot]->caption());
}

CheckState Form1::monitorState(int slot) {
    return m_check1[slot]->value();
}

void Form1::setFolderText(int slot, const std::string& text) {
    m_label3[slot]->setCaption(toQString(text));
}

void Form1::setSizeReadout(int slot, const std::string& text) {
    m_label1[slot]->setCaption(toQString(text));
}

void Form1::setVerdictLine(const std::string& text) {
    m_label2->setCaption(toQString(text));
}

void Form1::setDiscImageTip(const std::string& text) {
    const QString tip = toQString(text);
    // The tip goes on both the verdict line and the gauge bar, as a tooltip and as an accessible
    // description for screen readers.
    for (QWidget* control : std::initializer_list<QWidget*>{m_label2, m_picture1}) {
        control->setToolTip(tip);
        control->setAccessibleDescription(tip);
    }
}

void Form1::setPauseBox(CheckState state) {
    m_check2->setValue(state);
}

void Form1::stopTimer() {
    // Only the timer stops here; the pause box is set separately through setPauseBox.
    m_timer1->setEnabled(false);
}

void Form1::setMonitorState(int slot, CheckState state) {
    m_check1[slot]->setValue(state);
}

void Form1::showMessage(const std::string& text) {
    m_wait.beforeMessage();
    MessageBox::show(this, toQString(text));
}

// A drive root is the mount point of a drive that the drive lists offer now.
bool Form1::isDriveRoot(const std::string& folderText) {
    // The call is qualified because this member of the same name would otherwise hide the free
    // function.
    return brimline::isDriveRoot(m_drives->drives(), folderText);
}

std::optional<double> Form1::awaitMeasurement(const std::function<double()>& measure) {
    return m_wait.measure(measure);
}

} // namespace brimline
