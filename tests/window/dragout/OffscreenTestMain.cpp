#include <QApplication>
#include <gtest/gtest.h>

// The drag data and the drag itself need a running application.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
