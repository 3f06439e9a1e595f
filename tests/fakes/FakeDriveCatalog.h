/*
 * Serves a drive list, readiness marks and a working folder that a test sets directly, with the
 * working folder starting at "/".
 */
#pragma once

#include "platform/DriveCatalog.h"

#include <set>
#include <string>
#include <vector>

namespace brimline::testkit {

// Drives rooted wherever a test wants them, any of them "not ready" on demand.
class FakeDriveCatalog : public DriveCatalog {
public:
    [[nodiscard]] std::vector<Drive> drives() const override { return m_drives; }
    // A mount point is ready unless setNotReady named it. Nothing clears that mark, and a mount
    // point that is not among the drives still counts as ready.
    [[nodiscard]] bool isReady(const std::string& mountPoint) const override {
        return m_notReady.count(mountPoint) == 0;
    }
    [[nodiscard]] std::string workingFolder() const override { return m_workingFolder; }

    void addDrive(const std::string& mountPoint, const std::string& label = {}) {
        m_drives.push_back({mountPoint, label});
    }
    // Removes every drive with that mount point, so one added twice goes in a single call.
    void removeDrive(const std::string& mountPoint) {
        std::erase_if(m_drives, [&](const Drive& drive) { return drive.mountPoint == mountPoint; });
    }
    void setNotReady(const std::string& mountPoint) { m_notReady.insert(mountPoint); }
    void setWorkingFolder(const std::string& folder) { m_workingFolder = folder; }

private:
    std::vector<Drive> m_drives;
    std::set<std::string> m_notReady;
    std::string m_workingFolder = "/";
};

} // namespace brimline::testkit
