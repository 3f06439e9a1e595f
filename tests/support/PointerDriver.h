#pragma once

#include <QPoint>
#include <QStringList>
#include <gtest/gtest.h>

namespace brimline::testkit {

class HelperProcess;

// Moves the X server's real pointer through the XTest extension (xdotool), so that a drag
// runs between two programs exactly as a user's would.
class PointerDriver {
public:
    // Presses the button (1 left, 2 middle, 3 right) on the source, carries the pointer to
    // the target, waits there until the target has seen the drag, and releases. A failure
    // says which step failed or timed out.
    [[nodiscard]] static ::testing::AssertionResult
    drag(QPoint from, HelperProcess& source, QPoint to, HelperProcess& target, int button = 1);

private:
    static bool run(const QStringList& arguments);
    static bool moveTo(QPoint point);
};

} // namespace brimline::testkit
