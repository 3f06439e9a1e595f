/*
 * Checks a writer's own image against the layout imageOfTree gives it, for one tree row. The row
 * is laid out as the single top folder "Top". Row names join the tree's name and the writer's
 * name, and Writer values print as the writer's name in test descriptions.
 */
#include "tests/support/WriterTreeTest.h"

#include "tests/support/ImageOfTree.h"
#include "tests/support/Libisofs.h"
#include "tests/support/WriterOracle.h"

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace brimline::testkit {

void WriterTreeTest::expectTheWritersImage() const {
    const auto& [row, writer] = GetParam();
    TemporaryTree tree;
    row.build(tree);
    const TopFolders top{{"Top", tree.root()}};
    const image::DiscImage disc = imageOfTree(top)[image::placeOf(writer)];
    const WriterOracle& oracle = oracleOf(writer);
    std::optional<std::uint64_t> told;
    // A WriterCrashed must match a layout that expects the crash; any other std::runtime_error
    // means the writer told no size, which the layout must show as a stop.
    try {
        told = oracle.sectors(top);
    } catch (const WriterCrashed& crash) {
        EXPECT_EQ(disc.stopKind, image::StopKind::writerCrashes)
            << oracle.name << ": " << crash.what();
        return;
    } catch (const std::runtime_error&) {
        EXPECT_FALSE(disc.writerStops.empty()) << oracle.name << " tells no size";
        return;
    }
    // The comparison is made against the optional, so the layout's sectors must equal the size the
    // writer told.
    EXPECT_EQ(disc.sectors, told) << oracle.name;
    if (oracle.writes != nullptr) {
        EXPECT_EQ(disc.writerStops.empty(), oracle.writes(top, "/dev/null"))
            << oracle.name << " " << disc.writerStops;
    }
}

std::string WriterRowName::operator()(const ::testing::TestParamInfo<WriterRow>& row) const {
    return std::string(std::get<0>(row.param).name) + "_" + writerName(std::get<1>(row.param));
}

} // namespace brimline::testkit

namespace brimline::image {

void PrintTo(Writer writer, std::ostream* out) {
    *out << testkit::writerName(writer);
}

} // namespace brimline::image
