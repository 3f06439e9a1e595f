#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace brimline::testkit {

// The tests' own file system (tests/support/stuckfs) mounted on an empty folder, with the
// folder share: free.bin (100 bytes) and the folder stuck with a.bin (1000) and b.bin (234),
// 1,334 bytes in all. Looking up an entry of stuck waits until letGo(), as on a network share
// whose server went away. Beside share, the folder steady holds twelve files of 10 bytes, each
// of whose lookups and status requests answers after the given time (a stat asks both): a slow
// share that keeps answering.
// Unmounted when it goes, and let go first, so that nothing waits for it any more.
class StuckFileSystem {
public:
    // Mounted on the given empty folder, or on a temporary one of its own.
    explicit StuckFileSystem(const QString& mountPoint = {}, int steadyMilliseconds = 0);
    ~StuckFileSystem();
    StuckFileSystem(const StuckFileSystem&) = delete;
    StuckFileSystem& operator=(const StuckFileSystem&) = delete;

    // Empty when mounted; else why it could not be (no /dev/fuse, no right to mount).
    [[nodiscard]] const QString& unavailable() const { return m_unavailable; }
    [[nodiscard]] const QString& root() const { return m_root; }
    // The folder share, whose tree holds the stuck folder.
    [[nodiscard]] QString share() const { return m_root + QStringLiteral("/share"); }
    static constexpr qint64 totalBytes = 1334;
    [[nodiscard]] QString steady() const { return m_root + QStringLiteral("/steady"); }
    static constexpr qint64 steadyBytes = 120;

    // Waits until a lookup waits at the gate; false after the given time.
    [[nodiscard]] bool waitUntilStuck(int milliseconds);
    // How many lookups have started to wait at the gate so far.
    [[nodiscard]] qsizetype lookupsStuck();
    void letGo();

private:
    QTemporaryDir m_ownFolder;
    QString m_root;
    QProcess m_process;
    QString m_unavailable;
    QByteArray m_output;
};

} // namespace brimline::testkit
