#include "core/DiscImageTip.h"
#include "tests/support/CaseName.h"
#include "tests/support/Utf8Cases.h"

#include <gtest/gtest.h>

namespace brimline {
namespace {

using testkit::CaseName;
using testkit::PrintTo;
using testkit::Utf8Case;

// The tip shows each byte that is not part of a character as U+FFFD, as it always has: the same
// sequences the image's readers are checked on (Utf8Test).
class Utf8TipTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8TipTest, ShowsEachSequenceAsBefore) {
    EXPECT_EQ(shortenedPath(GetParam().bytes, 200), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8TipTest, ::testing::ValuesIn(testkit::utf8Cases),
                         CaseName());

} // namespace
} // namespace brimline
