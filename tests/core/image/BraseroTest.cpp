#include "tests/support/BraseroTrees.h"
#include "tests/support/WriterTreeTest.h"

#include <gtest/gtest.h>

namespace brimline {
namespace {

// --- Brasero's own rules laid out without the walker, against libisofs called as Brasero ---

class BraseroTest : public testkit::WriterTreeTest {};

TEST_P(BraseroTest, LayoutMatchesTheWriter) {
    expectTheWritersImage();
}

INSTANTIATE_TEST_SUITE_P(Trees, BraseroTest,
                         ::testing::Combine(::testing::ValuesIn(testkit::braseroTrees()),
                                            ::testing::Values(image::Writer::brasero)),
                         testkit::WriterRowName());

// Its question on long names answered "Rename": Brasero's rows, and those of long names.
INSTANTIATE_TEST_SUITE_P(Renamed, BraseroTest,
                         ::testing::Combine(::testing::ValuesIn(testkit::braseroTrees()),
                                            ::testing::Values(image::Writer::braseroRenamed)),
                         testkit::WriterRowName());

INSTANTIATE_TEST_SUITE_P(LongNames, BraseroTest,
                         ::testing::Combine(::testing::ValuesIn(testkit::braseroRenamedTrees()),
                                            ::testing::Values(image::Writer::brasero,
                                                              image::Writer::braseroRenamed)),
                         testkit::WriterRowName());

} // namespace
} // namespace brimline
