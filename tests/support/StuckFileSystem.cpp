#include "tests/support/StuckFileSystem.h"

#include "tests/support/EndProcess.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <algorithm>
#include <sys/mount.h>

namespace brimline::testkit {

namespace {

// Reads what the process printed until `wanted` appears in it; false after the time.
bool waitForOutput(QProcess& process, QByteArray& output, const QByteArray& wanted,
                   int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    for (;;) {
        // An event loop may have read it already.
        output += process.readAllStandardOutput();
        if (output.contains(wanted)) {
            return true;
        }
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning) {
            return false;
        }
        process.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
    }
}

} // namespace

StuckFileSystem::StuckFileSystem(const QString& mountPoint, int steadyMilliseconds)
    : m_root(mountPoint.isEmpty() ? m_ownFolder.path() : mountPoint) {
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
        m_unavailable = QStringLiteral("no /dev/fuse on this machine");
        return;
    }
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setReadChannel(QProcess::StandardOutput);
    m_process.start(QStringLiteral(BRIMLINE_STUCK_FS),
                    {m_root, QString::number(steadyMilliseconds)});
    if (!waitForOutput(m_process, m_output, "mounted\n", 30'000)) {
        m_unavailable = QStringLiteral("the file system could not be mounted: ") +
                        QString::fromLocal8Bit(m_process.readAllStandardError());
    }
}

StuckFileSystem::~StuckFileSystem() {
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    letGo();
    endProcess(m_process, 10'000);
    // A file system whose process was killed leaves its mount behind, answering nothing.
    ::umount2(m_root.toLocal8Bit().constData(), MNT_DETACH);
}

bool StuckFileSystem::waitUntilStuck(int milliseconds) {
    return waitForOutput(m_process, m_output, "stuck ", milliseconds);
}

qsizetype StuckFileSystem::lookupsStuck() {
    // What the file system printed before now, read from the pipe without an event loop.
    while (m_process.waitForReadyRead(0)) {
    }
    m_output += m_process.readAllStandardOutput();
    return m_output.count("stuck ");
}

void StuckFileSystem::letGo() {
    m_process.write("go\n");
    m_process.waitForBytesWritten(5000);
}

} // namespace brimline::testkit
