#include "tests/support/QtTests.h"

// The main of the Qt test programs.
int main(int argc, char** argv) {
    return brimline::testkit::runQtTests(argc, argv);
}
