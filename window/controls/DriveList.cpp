/*
 * Lists the catalog's drives in a combo box, with m_drives holding one Drive per entry in entry
 * order and m_selected the selected index or -1. refresh rebuilds both from the catalog, keeping
 * the selected drive listed; every public setter and the popup refresh first, so indexes match the
 * list the user sees. select is the one path that changes m_selected and raises Change.
 */
#include "window/controls/DriveList.h"

#include "core/Failure.h"
#include "window/controls/QtText.h"

#include <QDir>
#include <QSignalBlocker>
#include <algorithm>

namespace brimline {

namespace {

// "/media/usb" with label "STICK" reads "/media/usb [STICK]". This text also identifies an entry
// in indexOfText.
QString entryText(const Drive& drive) {
    QString text = toQString(drive.mountPoint);
    if (!drive.label.empty()) {
        text += QStringLiteral(" [") + toQString(drive.label) + QStringLiteral("]");
    }
    return text;
}

} // namespace

DriveList::DriveList(std::shared_ptr<const DriveCatalog> catalog, QWidget* parent)
    : QComboBox(parent), m_catalog(std::move(catalog)) {
    refresh();
    // Starts on the drive holding the working folder, else on the first entry; with no drives
    // m_selected stays -1 and no entry shows.
    m_selected = indexHoldingPath(toQString(m_catalog->workingFolder()));
    if (m_selected < 0 && count() > 0) {
        m_selected = 0;
    }
    setCurrentIndex(m_selected);
    // activated comes only from the user, so the index changes made while rebuilding never reach
    // select.
    connect(this, &QComboBox::activated, this, [this](int index) { select(index); });
}

void DriveList::setDrive(const QString& text) {
    refresh();
    // An exact entry text wins; only then is the text read as a path.
    int index = indexOfText(text);
    if (index < 0) {
        index = indexHoldingPath(text);
    }
    if (index < 0) {
        throw Failure("no listed drive holds " + toStdString(text));
    }
    select(index);
}

void DriveList::selectEntry(const QString& text) {
    refresh();
    const int index = indexOfText(text);
    if (index < 0) {
        throw Failure("no listed drive reads " + toStdString(text));
    }
    select(index);
}

QString DriveList::currentFolder() const {
    if (m_selected < 0) {
        throw Failure("no drive is selected");
    }
    const Drive& drive = m_drives[static_cast<std::size_t>(m_selected)];
    if (!m_catalog->isReady(drive.mountPoint)) {
        throw Failure("the drive " + drive.mountPoint + " is not ready");
    }
    const std::string working = m_catalog->workingFolder();
    const Drive* holder = driveHolding(m_drives, working);
    // The working folder when driveHolding places it on the selected drive, otherwise that drive's
    // mount point.
    return toQString(holder != nullptr && *holder == drive ? working : drive.mountPoint);
}

void DriveList::showPopup() {
    refresh();
    QComboBox::showPopup();
}

void DriveList::refresh() {
    std::vector<Drive> drives = m_catalog->drives();
    // The selected drive stays listed while it is selected, even when it is gone: the list
    // never changes its drive behind the user's back.
    if (m_selected >= 0) {
        // Copied, since m_drives is replaced below.
        const Drive selected = m_drives[static_cast<std::size_t>(m_selected)];
        if (std::find(drives.begin(), drives.end(), selected) == drives.end()) {
            drives.push_back(selected);
        }
    }
    // Blocks the combo box's signals through clear and addItem; the shown text is read before
    // clear empties it.
    const QSignalBlocker blocker(this);
    const QString selectedText = currentText();
    clear();
    m_drives = std::move(drives);
    for (const Drive& drive : m_drives) {
        addItem(entryText(drive));
    }
    if (m_selected >= 0) {
        // Found again by text, because the index can shift when drives appear or vanish before it.
        m_selected = indexOfText(selectedText);
        setCurrentIndex(m_selected);
    }
}

int DriveList::indexOfText(const QString& text) const {
    for (std::size_t i = 0; i < m_drives.size(); ++i) {
        if (entryText(m_drives[i]) == text) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The path is read as the folder list opens it, "." and ".." taken out, so that the drive
// and the folder list of a slot agree.
int DriveList::indexHoldingPath(const QString& path) const {
    const Drive* holder = driveHolding(m_drives, toStdString(QDir::cleanPath(path)));
    // The pointer difference is the entry's index in m_drives.
    return holder == nullptr ? -1 : static_cast<int>(holder - m_drives.data());
}

void DriveList::select(int index) {
    // Set even when unchanged, so the shown entry matches m_selected again.
    setCurrentIndex(index);
    if (index == m_selected) {
        return;
    }
    m_selected = index;
    onChange.raise();
}

} // namespace brimline
