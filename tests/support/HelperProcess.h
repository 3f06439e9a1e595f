#pragma once

#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace brimline::testkit {

// A helper program of the drag tests, run on the test's X server. It reads what the helper
// says line by line, waits for what the test expects with a bound on every wait, and ends
// the helper when the test is done with it.
class HelperProcess {
public:
    static constexpr int waitMs = 10'000;
    // A helper's first window can take long to show on a busy machine.
    static constexpr int showWaitMs = 30'000;

    // `session` overrides the helper's environment, for instance to make it a Wayland client.
    HelperProcess(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& session = {});
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // The point the helper announced once its window was shown; none if it did not announce
    // one in time.
    [[nodiscard]] std::optional<QPoint> readyPoint();
    // The text after "PREFIX " of the first such line, waiting for it; empty if none came.
    [[nodiscard]] QString waitForLine(const QString& prefix);
    // Waits until the helper has said the line `prefix` at least `count` times.
    [[nodiscard]] bool waitForCount(const QString& prefix, int count, int timeoutMs = waitMs);
    [[nodiscard]] int countOf(const QString& prefix);
    [[nodiscard]] QStringList linesAfter(const QString& prefix) const;
    // Closes the helper's input, which ends it; a success if it ended cleanly in time, else
    // a failure that says how it did not.
    [[nodiscard]] ::testing::AssertionResult finish();

private:
    bool waitUntil(const std::function<bool()>& done, int timeoutMs = waitMs);
    void readLines();

    // Qt wants a private runtime folder; Xvfb sessions have none.
    QTemporaryDir m_runtimeFolder;
    QProcess m_process;
    QStringList m_lines;
};

} // namespace brimline::testkit
