/*
 * Runs a helper with a forced X11 platform and a private runtime folder, and keeps its standard
 * output as complete lines for the whole run. Each wait reads what has arrived, then blocks until
 * its condition holds, its deadline passes or the helper stops.
 */
#include "tests/support/HelperProcess.h"

#include <QDeadlineTimer>

namespace brimline::testkit {

namespace {

QString rest(const QString& line, const QString& prefix) {
    // For "ready 10 20" and prefix "ready" this gives "10 20"; a line equal to the prefix gives an
    // empty string.
    return line.mid(prefix.size() + 1);
}

bool startsWithWord(const QString& line, const QString& prefix) {
    // Matches the prefix as a whole word, so "readyX" does not match "ready".
    return line == prefix || line.startsWith(prefix + QLatin1Char(' '));
}

} // namespace

HelperProcess::HelperProcess(const QString& program, const QStringList& arguments,
                             const QProcessEnvironment& session) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeFolder.path());
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=" BRIMLINE_LSAN_SUPPRESSIONS));
    // Inserted last, so the session can override the settings above too.
    for (const QString& name : session.keys()) {
        environment.insert(name, session.value(name));
    }
    m_process.setProcessEnvironment(environment);
    // Only standard output is read as lines; the helper's standard error goes to the test's.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
    // Not checked: a helper that fails to start is NotRunning, so every later wait returns false
    // at once.
    m_process.waitForStarted(waitMs);
}

HelperProcess::~HelperProcess() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(waitMs);
    }
}

std::optional<QPoint> HelperProcess::readyPoint() {
    const QString ready = QStringLiteral("ready");
    waitUntil([&] { return !linesAfter(ready).isEmpty(); }, showWaitMs);
    // Only the first "ready" line counts: "ready 100 200" gives (100, 200); "ready 100", or no
    // line, which splits into one empty word, gives none.
    const QStringList numbers = linesAfter(ready).value(0).split(QLatin1Char(' '));
    bool xRead = false;
    bool yRead = false;
    const QPoint point(numbers.value(0).toInt(&xRead), numbers.value(1).toInt(&yRead));
    if (numbers.size() != 2 || !xRead || !yRead) {
        return std::nullopt;
    }
    return point;
}

QString HelperProcess::waitForLine(const QString& prefix) {
    waitUntil([&] { return !linesAfter(prefix).isEmpty(); });
    return linesAfter(prefix).value(0);
}

bool HelperProcess::waitForCount(const QString& prefix, int count, int timeoutMs) {
    // Counts lines equal to the prefix, not lines that begin with it.
    return waitUntil([&] { return m_lines.count(prefix) >= count; }, timeoutMs);
}

int HelperProcess::countOf(const QString& prefix) {
    readLines();
    return static_cast<int>(m_lines.count(prefix));
}

QStringList HelperProcess::linesAfter(const QString& prefix) const {
    QStringList found;
    for (const QString& line : m_lines) {
        if (startsWithWord(line, prefix)) {
            found << rest(line, prefix);
        }
    }
    return found;
}

::testing::AssertionResult HelperProcess::finish() {
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(waitMs)) {
        return ::testing::AssertionFailure() << m_process.program().toStdString() << " still ran "
                                             << waitMs << " ms after its input was closed";
    }
    if (m_process.exitStatus() != QProcess::NormalExit) {
        return ::testing::AssertionFailure() << m_process.program().toStdString() << " crashed";
    }
    if (m_process.exitCode() != 0) {
        return ::testing::AssertionFailure() << m_process.program().toStdString()
                                             << " ended with status " << m_process.exitCode();
    }
    return ::testing::AssertionSuccess();
}

bool HelperProcess::waitUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Read before the first check, so a condition already met holds even after the helper has
    // ended.
    readLines();
    while (!done()) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            return false;
        }
        // Bounded by the time left, so the whole wait stays within timeoutMs.
        m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        readLines();
    }
    return true;
}

void HelperProcess::readLines() {
    // A partial line stays buffered until its newline arrives; chopped(1) drops that newline.
    while (m_process.canReadLine()) {
        m_lines << QString::fromUtf8(m_process.readLine()).chopped(1);
    }
}

} // namespace brimline::testkit
