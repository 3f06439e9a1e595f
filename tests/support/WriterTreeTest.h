#pragma once

#include "core/image/DiscImage.h"
#include "tests/support/TemporaryTree.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>

namespace brimline::testkit {

// A row of a table of trees: its name, and how the tree is made.
struct TreeRow {
    const char* name;
    void (*build)(TemporaryTree&);
};

// A tree and the writer it is checked against.
using WriterRow = std::tuple<TreeRow, image::Writer>;

// The test base of a writer's rows: each tree, as the one top-level folder "Top" of a disc, laid
// out as that writer lays it out (imageOfTree) and checked against that writer's own image
// (oracleOf). A new writer's rows are its oracle and one instantiation:
//     INSTANTIATE_TEST_SUITE_P(Trees, SomeTest, ::testing::Combine(::testing::ValuesIn(rows),
//                              ::testing::Values(image::Writer::...)), WriterRowName());
class WriterTreeTest : public ::testing::TestWithParam<WriterRow> {
protected:
    // The writer tells the size that the layout gives, or tells none where the layout stops at a
    // name, and crashes where the layout says it crashes; where the writer's oracle also writes an
    // image, the layout stops at a name exactly when the writer writes none.
    void expectTheWritersImage() const;
};

// Names a row after its tree and its writer: "EmptyFolder_xorriso".
struct WriterRowName {
    std::string operator()(const ::testing::TestParamInfo<WriterRow>& row) const;
};

} // namespace brimline::testkit

namespace brimline::image {

// Prints a writer in a row's description as its name (GoogleTest finds it beside the type).
void PrintTo(Writer writer, std::ostream* out);

} // namespace brimline::image
