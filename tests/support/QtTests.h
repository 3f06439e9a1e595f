#pragma once

#include <functional>

namespace brimline::testkit {

// Runs the tests of a Qt test program. Listing them needs no display; running them creates
// the application once, named as Brimline is, after `prepare` has run while the process still
// has one thread.
int runQtTests(int argc, char** argv, const std::function<void()>& prepare = {});

} // namespace brimline::testkit
