#include "tests/volumes/ScratchVolume.h"

#include <QApplication>
#include <gtest/gtest.h>

// The mount namespace is made before anything else, while the process has one thread; listing
// the tests needs no display, running them creates the application once.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    brimline::testkit::enterPrivateMountNamespace();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brimline"));
    return RUN_ALL_TESTS();
}
