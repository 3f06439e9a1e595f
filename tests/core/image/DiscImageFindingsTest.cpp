#include "core/image/DiscImage.h"
#include "tests/support/CaseName.h"
#include "tests/support/ImageOfTree.h"
#include "tests/support/TemporaryTree.h"
#include "tests/support/WrittenImages.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace brimline {
namespace {

using testkit::CaseName;
using testkit::FindingsRow;
using testkit::PrintTo;
using testkit::TemporaryTree;
using testkit::TopFolders;

// --- What the writers change in the names of one watched folder, laid out without the walker,
// against the images they write of it ---

class LayoutFindingsTest : public ::testing::TestWithParam<FindingsRow> {};

TEST_P(LayoutFindingsTest, EqualWhatTheWritersWrite) {
    const FindingsRow& row = GetParam();
    TemporaryTree tree;
    row.build(tree);
    TopFolders top;
    for (const std::string& folder : row.folders) {
        top.emplace_back(std::filesystem::path(folder).filename().string(), tree.path(folder));
    }
    // One watched folder: no folder is joined, so none is written beside path tables.
    testkit::WrittenImages(top).expectTheSame(testkit::imageOfTree(top), {}, row.name);
}

INSTANTIATE_TEST_SUITE_P(Trees, LayoutFindingsTest,
                         ::testing::ValuesIn(testkit::oneFolderFindingsRows()), CaseName());

} // namespace
} // namespace brimline
