#include "tests/support/BraseroTrees.h"
#include "tests/support/Libisofs.h"
#include "tests/support/WriterTreeTest.h"

#include <csignal>
#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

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

// libisofs runs in a child process: its crash is the writer's verdict on the tree, not the end
// of the test, and its answer and its refusal come through as they were.
TEST(BraseroOracleTest, ACrashOfLibisofsIsTheWritersAndTheTestGoesOn) {
    EXPECT_THROW((void)testkit::sectorsInChild([]() -> std::uint64_t {
                     std::raise(SIGSEGV);
                     return 1;
                 }),
                 testkit::WriterCrashed);
    EXPECT_EQ(testkit::sectorsInChild([] { return std::uint64_t{123456789012}; }), 123456789012U);
    try {
        (void)testkit::sectorsInChild(
            []() -> std::uint64_t { throw std::runtime_error("libisofs: adding /x: refused"); });
        ADD_FAILURE() << "no refusal";
    } catch (const testkit::WriterCrashed& crash) {
        ADD_FAILURE() << "a refusal told as a crash: " << crash.what();
    } catch (const std::runtime_error& refusal) {
        EXPECT_EQ(std::string(refusal.what()), "libisofs: adding /x: refused");
    }
}

} // namespace
} // namespace brimline
