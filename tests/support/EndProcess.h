#pragma once

#include <QProcess>

namespace brimline::testkit {

// Ends a child process that a test started, if it still runs: asked to end first, killed if
// it has not within the given time.
inline void endProcess(QProcess& process, int graceMs = 5000) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(graceMs)) {
        process.kill();
        process.waitForFinished(graceMs);
    }
}

} // namespace brimline::testkit
