#pragma once

#include "tests/support/TemporaryTree.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brimline::testkit {

// One entry of a tree that is described before it is made. Paths are relative to the tree's
// root; a hard link's target is the path of the file it links, a symbolic link's the text it
// holds.
struct TreeEntry {
    enum class Kind : std::uint8_t { folder, file, hardLink, symbolicLink, fifo };
    Kind kind = Kind::file;
    std::string path;
    std::uint64_t size = 0; // of a file
    std::string target;     // of a link

    friend bool operator==(const TreeEntry&, const TreeEntry&) = default;
};

// A tree as plain data: its entries in the order they are made (each folder before what it
// holds, each file before its hard links) and the folders watched, in the order of their slots.
struct TreeDescription {
    std::vector<TreeEntry> entries;
    std::vector<std::string> watched;

    friend bool operator==(const TreeDescription&, const TreeDescription&) = default;
};

// A small tree made to find where an estimate and a writer part: names ASCII, Japanese and
// mixed about the lengths where the writers' rules change, dots everywhere, names that are the
// same over their first 8, 31, 64 or 103 characters, bytes that are not UTF-8, characters
// beyond UCS-2, paths about Joliet's limit, deep folders, hard links, symbolic links of short
// and long targets, empty and sparse files about the sectors' sizes, fifos, now and then a
// crowded folder, and one to three watched folders that may share their name. The same seed
// always gives the same tree.
[[nodiscard]] TreeDescription adversarialTree(std::uint64_t seed);

// Makes the described tree in `tree`, whose root is empty.
void buildTree(const TreeDescription& description, TemporaryTree& tree);

// A bash script that makes the tree in the folder it runs in, and names the watched folders.
[[nodiscard]] std::string shellScript(const TreeDescription& description);

// Whether a tree still shows what is being looked for.
using TreeTest = std::function<bool(const TreeDescription&)>;

// The tree made smaller while `stillShows` holds: entries left out (a folder with what it
// holds), names and link targets shortened, file sizes made zero, watched folders dropped, each
// step kept only when the test still holds; at most `tries` calls of the test.
[[nodiscard]] TreeDescription shrunkTree(TreeDescription description, const TreeTest& stillShows,
                                         int tries = 400);

} // namespace brimline::testkit
