#include "tests/support/QtTests.h"
#include "tests/volumes/ScratchVolume.h"

// The mount namespace is made before anything else, while the process has one thread.
int main(int argc, char** argv) {
    return brimline::testkit::runQtTests(argc, argv,
                                         [] { brimline::testkit::enterPrivateMountNamespace(); });
}
