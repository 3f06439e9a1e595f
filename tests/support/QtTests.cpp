/*
 * Shared main for Qt test programs: it parses gtest flags, then runs every test under one
 * QApplication.
 */
#include "tests/support/QtTests.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace brimline::testkit {

int runQtTests(int argc, char** argv, const std::function<void()>& prepare) {
    testing::InitGoogleTest(&argc, argv);
    // Listing returns before prepare and QApplication, so it needs no display.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (prepare) {
        prepare();
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brimline"));
    return RUN_ALL_TESTS();
}

} // namespace brimline::testkit
