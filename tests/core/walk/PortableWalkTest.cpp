// The walker on trees that Linux and Windows both make with the standard library alone, so that
// the Windows build runs them under Wine and the Linux build runs the very same: sums, names in
// Japanese and longer than 255 bytes of UTF-8, paths longer than Windows' MAX_PATH, early stops,
// crews that take folders over, and the disc image each crew gathers.
#include "core/walk/FolderWalker.h"
#include "core/walk/WalkFailure.h"
#include "tests/support/Crew.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace brimline {
namespace {

namespace fs = std::filesystem;

fs::path pathOf(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// A folder of the test's own below the system's temporary folder, removed at the end. Files
// are made with the bytes they hold counted, and `bytes` is their sum.
class PortableTree {
public:
    PortableTree() {
        static std::atomic<unsigned> made{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_root = fs::temp_directory_path() /
                 ("brimline-walk-" + std::to_string(stamp) + '-' + std::to_string(made++));
        fs::create_directories(m_root);
    }
    ~PortableTree() {
        std::error_code ignored;
        fs::remove_all(writable(m_root), ignored);
    }
    PortableTree(const PortableTree&) = delete;
    PortableTree& operator=(const PortableTree&) = delete;

    [[nodiscard]] std::string root() const { return utf8Of(m_root); }

    void folder(std::string_view relative) { fs::create_directories(writable(at(relative))); }
    void file(std::string_view relative, std::size_t size) {
        const fs::path path = writable(at(relative));
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        bytes += size;
    }

    std::uint64_t bytes = 0;

private:
    [[nodiscard]] fs::path at(std::string_view relative) const { return m_root / pathOf(relative); }
    // Windows' calls take a path longer than MAX_PATH with the \\?\ prefix alone.
    static fs::path writable(const fs::path& path) {
#ifdef _WIN32
        return fs::path(L"\\\\?\\" + fs::absolute(path).make_preferred().wstring());
#else
        return path;
#endif
    }

    fs::path m_root;
};

struct PortableTreeCase {
    const char* name;
    void (*build)(PortableTree&);
};

const std::string longLatinName(240, 'n');
// 80 kanji: 240 bytes of UTF-8 (Linux takes 255 at most) and 80 units of UTF-16.
const std::string kanjiName = [] {
    std::string name;
    for (int k = 0; k < 80; ++k) {
        name += "漢";
    }
    return name;
}();

const PortableTreeCase portableTreeCases[] = {
    {"EmptyFolder",
     [](PortableTree&) {
     }},
    {"SizesAroundSectors",
     [](PortableTree& tree) {
         tree.file("empty", 0);
         tree.file("one", 1);
         tree.file("a/sector-less-one", 2047);
         tree.file("a/sector", 2048);
         tree.file("a/b/c/large", 300'000);
         tree.folder("a/empty-folder");
     }},
    {"JapaneseNames",
     [](PortableTree& tree) {
         tree.file("写真/夏休み.jpg", 12'345);
         tree.file("写真/ふゆやすみ/雪だるま ☃.png", 4096);
         tree.file("書類/見積書（第２版）.txt", 777);
         tree.folder("空のフォルダ");
     }},
    {"LongNames",
     [](PortableTree& tree) {
         tree.file(longLatinName, 10);
         tree.file("long/" + longLatinName.substr(0, 200) + ".bin", 20'000);
         tree.file(kanjiName + "/" + kanjiName.substr(0, 225) + ".txt", 3000);
     }},
    {"PathLongerThanMaxPath",
     [](PortableTree& tree) {
         std::string path;
         for (int level = 0; level < 10; ++level) {
             path += std::string(40, static_cast<char>('a' + level)) + '/';
         }
         tree.file(path + "deep.txt", 5000); // some 420 characters below the root
         tree.file(path.substr(0, 123) + "half.txt", 60);
     }},
    {"WideAndDeep",
     [](PortableTree& tree) {
         for (int k = 0; k < 60; ++k) {
             const std::string folder = "wide/" + std::to_string(k) + "/";
             for (int j = 0; j < 5; ++j) {
                 tree.file(folder + "f" + std::to_string(j), static_cast<std::size_t>(k * 37 + j));
             }
         }
         std::string deep = "deep";
         for (int level = 0; level < 80; ++level) {
             deep += "/d";
         }
         tree.file(deep + "/bottom", 999);
     }},
};

class PortableWalkTest : public ::testing::TestWithParam<PortableTreeCase> {};

// The sum of every file below the folder, whichever crew walks it; the disc image every crew
// gathers is the one that one thread gathers.
TEST_P(PortableWalkTest, SumsTheTreeAndGathersOneImageWithAnyCrew) {
    PortableTree tree;
    GetParam().build(tree);
    std::optional<image::DiscImages> alone;
    for (const Crew& crew : crews) {
        SCOPED_TRACE(crew.name);
        FolderWalker walker = crew.walker();
        walker.layOutDiscImage();
        EXPECT_EQ(walker.totalBytes(tree.root()), tree.bytes);
        const std::optional<image::DiscImages> images = walker.discImages();
        ASSERT_TRUE(images.has_value());
        if (!alone) {
            alone = images;
        }
        EXPECT_EQ(*images, *alone);
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, PortableWalkTest, ::testing::ValuesIn(portableTreeCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PortableWalkStopTest, StopsSoonAfterTheBoundAndTellsAtLeastIt) {
    PortableTree tree;
    for (int k = 0; k < 50; ++k) {
        for (int j = 0; j < 10; ++j) {
            tree.file(std::to_string(k) + "/" + std::to_string(j), 1000);
        }
    }
    FolderWalker walker(1, FolderWalker::entriesBeforeHelpers);
    const std::uint64_t told = walker.totalBytes(tree.root(), 5000);
    EXPECT_GE(told, 5000U);
    EXPECT_LT(told, tree.bytes); // one folder's run at a time: far from the whole tree
}

TEST(PortableWalkFailureTest, AFolderThatIsNotThereFails) {
    PortableTree tree;
    tree.file("file", 10);
    FolderWalker walker;
    EXPECT_THROW((void)walker.totalBytes(tree.root() + "/missing"), WalkFailure);
    EXPECT_THROW((void)walker.totalBytes(tree.root() + "/file"), WalkFailure);
}

// A link to a folder (a symbolic link or, on Windows, a reparse point) is never followed: what
// it leads to counts once, where it is.
TEST(PortableWalkLinkTest, ALinkToAFolderIsNotFollowed) {
    PortableTree tree;
    tree.file("real/data", 4000);
    std::error_code error;
    fs::create_directory_symlink(pathOf(tree.root() + "/real"), pathOf(tree.root() + "/link"),
                                 error);
    if (error) {
        GTEST_SKIP() << "the system made no link: " << error.message();
    }
    EXPECT_EQ(FolderWalker().totalBytes(tree.root()), 4000U);
}

} // namespace
} // namespace brimline
