#include "core/Failure.h"
#include "core/Texts.h"
#include "core/UriList.h"
#include "window/controls/CheckBox.h"
#include "window/controls/DriveList.h"
#include "window/controls/FolderList.h"
#include "window/controls/Label.h"
#include "window/controls/MessageBox.h"
#include "window/controls/QtText.h"
#include "window/form/Form1.h"

#include <QMimeData>
#include <QSysInfo>

namespace brimline {

namespace {

// The dropped file list holds the local files of the data's URI list, in their order.
QString firstDroppedFile(const QMimeData& data) {
    const QByteArray uriList = data.data(QStringLiteral("text/uri-list"));
    const QByteArray hostName = QSysInfo::machineHostName().toUtf8();
    const std::optional<std::string> path =
        firstLocalFile(std::string_view(uriList.constData(), uriList.size()),
                       std::string_view(hostName.constData(), hostName.size()));
    if (!path) {
        throw Failure("the dropped data holds no local file");
    }
    return toQString(*path);
}

// Restoring a slot after a failed drop goes as far as it can: a drive or folder that went
// away meanwhile does not keep the other steps from running. True when the step succeeded.
template <typename Step> bool restore(Step step) {
    try {
        step();
        return true;
    } catch (const Failure&) {
        return false;
    }
}

} // namespace

void Form1::driveChange(int slot) {
    if (m_suppressListEvents != 0) {
        return;
    }
    try {
        m_dir1[slot]->setPath(m_drive1[slot]->currentFolder());
    } catch (const Failure&) {
        MessageBox::show(this, toQString(texts::driveNotReadyMessage));
    }
}

void Form1::folderChange(int slot) {
    if (m_suppressListEvents != 0) {
        return;
    }
    m_label3[slot]->setCaption(m_dir1[slot]->path());
}

void Form1::monitorBoxClick(int slot) {
    const QString path = m_dir1[slot]->path();
    if (isDriveRoot(toStdString(path))) {
        return;
    }
    m_label3[slot]->setCaption(path);
}

void Form1::dropOnLabel(int slot, const QMimeData& dropped) {
    const QString savedDrive = m_drive1[slot]->driveText();
    const QString savedPath = m_dir1[slot]->path();
    const QString savedText = m_label3[slot]->caption();
    try {
        const QString entry = firstDroppedFile(dropped);
        m_label3[slot]->setCaption(entry);
        m_suppressListEvents = -1;
        m_drive1[slot]->setDrive(entry);
        m_dir1[slot]->setPath(entry);
        m_suppressListEvents = 0;
        if (m_check1[slot]->value() == CheckState::Off) {
            m_check1[slot]->setValue(CheckState::On);
        }
    } catch (const Failure&) {
        MessageBox::show(this, toQString(texts::foldersOnlyMessage));
        const bool driveBack = restore([&] { m_drive1[slot]->selectEntry(savedDrive); });
        const bool folderBack = restore([&] { m_dir1[slot]->setPath(savedPath); });
        // When the saved drive or folder is gone (a volume unmounted while the message was
        // open), the slot is left without a folder rather than naming one its lists cannot show.
        m_label3[slot]->setCaption(driveBack && folderBack ? savedText : QString());
        m_suppressListEvents = 0;
    }
}

} // namespace brimline
