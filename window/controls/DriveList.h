#pragma once

#include "platform/DriveCatalog.h"
#include "window/controls/ControlEvent.h"

#include <QComboBox>
#include <memory>
#include <vector>

namespace brimline {

// The list of drives. Each entry reads as the drive's mount point, followed by its volume
// label in brackets when it has one. A change of the selected drive, by the user or by
// code, raises Change; selecting the drive already selected raises nothing.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    DriveList(std::shared_ptr<const DriveCatalog> catalog, QWidget* parent);

    [[nodiscard]] QString driveText() const { return currentText(); }
    // Selects the drive an entry's text names, or else the drive that holds the path the
    // text names. Throws Failure when no listed drive fits.
    void setDrive(const QString& text);
    // Selects the entry that reads exactly this text, as when a saved drive text is restored.
    // Throws Failure when no entry reads so: the drive is gone.
    void selectEntry(const QString& text);
    // The folder that opens for the selected drive: the working folder when it lies on the
    // drive, else the drive's root. Throws Failure when the drive is not ready.
    [[nodiscard]] QString currentFolder() const;

    ControlEvent<DriveList, void()> onChange;

protected:
    // Volumes come and go while Brimline runs; the list is read afresh when it opens.
    void showPopup() override;

private:
    void refresh();
    [[nodiscard]] int indexOfText(const QString& text) const;
    [[nodiscard]] int indexHoldingPath(const QString& path) const;
    void select(int index);

    std::shared_ptr<const DriveCatalog> m_catalog;
    std::vector<Drive> m_drives; // one per entry, in the entries' order
    int m_selected = -1;
};

} // namespace brimline
