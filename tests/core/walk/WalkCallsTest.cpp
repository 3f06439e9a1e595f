#include "core/walk/WalkCalls.h"

#include "tests/support/TemporaryTree.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace brimline {
namespace {

using testkit::TemporaryTree;

// A listed name is read up to its end from the record's length: names of every length about
// the records' rounding to eight bytes come back whole, with nothing of the record after them.
TEST(WalkCallsTest, ListedNamesComeBackWholeWhateverTheirLength) {
    TemporaryTree tree;
    std::set<std::string> made;
    for (std::size_t length = 1; length <= 40; ++length) {
        const std::string name(length, static_cast<char>('a' + length % 26));
        tree.file(name, 0);
        made.insert(name);
    }
    made.insert(".");
    made.insert("..");
    const WalkDescriptor folder = walk::openRootFolder(tree.root());
    constexpr std::size_t capacity = 4096;
    const auto buffer = std::make_unique<char[]>(capacity);
    std::set<std::string> listed;
    while (const walk::EntryRun run = walk::readEntries(folder.get(), buffer.get(), capacity)) {
        for (const dirent64& entry : run) {
            listed.emplace(walk::nameOf(entry));
        }
    }
    EXPECT_EQ(listed, made);
}

} // namespace
} // namespace brimline
