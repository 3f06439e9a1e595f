#pragma once

#include "core/image/DiscImage.h"
#include "tests/support/Genisoimage.h"
#include "tests/support/TemporaryTree.h"
#include "tests/support/Xorriso.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace brimline::testkit {

// A row of the tables of what the writers change: a tree, and the watched folders made of it, in
// the order of their slots, relative to its root.
struct FindingsRow {
    const char* name;
    std::function<void(TemporaryTree&)> build;
    std::vector<std::string> folders;
};

// Every file has a size of its own: the trees the images hold are paired through the data.
class SizedFiles {
public:
    explicit SizedFiles(TemporaryTree& tree) : m_tree(tree) {}
    void operator()(const std::string& path) { m_tree.file(path, ++m_size); }

private:
    TemporaryTree& m_tree;
    std::uint64_t m_size = 0;
};

// The rows of one watched folder: what a writer changes in the names it lays out. Laid out
// without the walker (tests/core/image) and by the walker's crews (tests/core/walk).
[[nodiscard]] std::span<const FindingsRow> oneFolderFindingsRows();

// `paths.size()` changes, and of the paths the first on the disc.
[[nodiscard]] image::Finding findingOf(std::vector<std::string> paths);

// What the writers wrote of those folders: the images xorriso and genisoimage (as K3b runs it)
// wrote, the first read back, the size libisofs tells, and the folders Xfburn refuses.
class WrittenImages {
public:
    explicit WrittenImages(const TopFolders& top);

    // Expects each writer's image in `images` to be what the writer wrote: its size, where it
    // stops, what it changes, and of genisoimage's, the folders it writes beside path tables that
    // do not match (`pathTablesMismatch`). `where` names the images in a failure.
    void expectTheSame(const image::DiscImages& images, const image::Finding& pathTablesMismatch,
                       const std::string& where) const;

private:
    TemporaryTree m_files;
    XorrisoWrite m_xorriso;
    std::uint64_t m_xorrisoBytes = 0;
    std::vector<image::Finding> m_findings; // by kind, read from xorriso's image
    std::uint64_t m_libisofsSectors = 0;
    std::vector<std::string> m_refusedByXfburn;
    GenisoimageWrite m_genisoimage;
    std::uint64_t m_genisoimageBytes = 0;
};

} // namespace brimline::testkit
