#include "core/image/DiscImage.h"
#include "core/walk/DiscImageEstimate.h"
#include "core/walk/FolderWalker.h"
#include "tests/support/CaseName.h"
#include "tests/support/Crew.h"
#include "tests/support/Genisoimage.h"
#include "tests/support/IsoImage.h"
#include "tests/support/Libisofs.h"
#include "tests/support/Repeated.h"
#include "tests/support/TemporaryTree.h"
#include "tests/support/Xorriso.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brimline {
namespace {

using image::Finding;
using image::FindingKind;
using testkit::CaseName;
using testkit::ImageEntry;
using testkit::libisofsSectors;
using testkit::PrintTo;
using testkit::repeated;
using testkit::TemporaryTree;
using testkit::TopFolders;

// --- What the writer changes, read from the image that xorriso writes ---

std::string lastName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

std::string parentOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

// The characters of a name; a byte that is not part of valid UTF-8 reads as U+FFFD.
std::u32string charactersOf(const std::string& name) {
    std::u32string out;
    for (std::size_t at = 0; at < name.size();) {
        const auto lead = static_cast<unsigned char>(name[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        bool valid = lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4 && at + length <= name.size());
        char32_t value = length == 1 ? lead : lead & (0x7FU >> length);
        for (std::size_t i = 1; valid && i < length; ++i) {
            const auto next = static_cast<unsigned char>(name[at + i]);
            valid = (next & 0xC0U) == 0x80U;
            value = (value << 6U) | (next & 0x3FU);
        }
        out.push_back(valid ? value : U'\uFFFD');
        at += valid ? length : 1;
    }
    return out;
}

bool validUtf8(const std::string& name) {
    return charactersOf(name).find(U'\uFFFD') == std::u32string::npos;
}

// Whether a Joliet name is the original name cut short: its start, or its start and the start
// of its extension. A character the Joliet tree cannot hold stands as '_'.
bool isCutOf(const std::string& joliet, const std::string& original) {
    const std::u32string cut = charactersOf(joliet);
    const std::u32string whole = charactersOf(original);
    const auto same = [](char32_t a, char32_t b) {
        return a == b || (a == U'_' && b == U'\uFFFD');
    };
    const auto startsWith = [&](std::u32string_view text, std::u32string_view start) {
        return start.size() <= text.size() &&
               std::equal(start.begin(), start.end(), text.begin(), same);
    };
    if (startsWith(whole, cut)) {
        return true;
    }
    const std::size_t dot = whole.rfind(U'.');
    const std::size_t cutDot = cut.rfind(U'.');
    return dot != std::u32string::npos && cutDot != std::u32string::npos &&
           startsWith(whole, std::u32string_view(cut).substr(0, cutDot)) &&
           startsWith(std::u32string_view(whole).substr(dot),
                      std::u32string_view(cut).substr(cutDot));
}

using Expected = std::map<FindingKind, std::vector<std::string>>; // the paths of each kind

Finding findingOf(std::vector<std::string> paths) {
    Finding finding;
    finding.count = paths.size();
    if (!paths.empty()) {
        finding.firstPath = *std::min_element(paths.begin(), paths.end(), image::comesFirstOnDisc);
    }
    return finding;
}

// What the image that xorriso wrote shows: the files and folders whose Joliet name is shorter
// than their Rock Ridge name, or not their name cut short; the names that are not UTF-8; the
// paths xorriso warned it left out of the Joliet tree. Files and folders of both trees are
// paired through the data of the files (each file of these trees has a size of its own).
void readTheImage(const std::string& imageFile, const std::vector<std::string>& messages,
                  Expected& expected) {
    const std::vector<ImageEntry> rockRidge = testkit::rockRidgeTree(imageFile);
    std::map<std::uint32_t, std::string> byExtent;
    for (const ImageEntry& entry : rockRidge) {
        if (!validUtf8(lastName(entry.path))) {
            expected[FindingKind::notUtf8].push_back(entry.path);
        }
        if (!entry.folder && entry.bytes > 0) {
            byExtent[entry.extent] = entry.path;
        }
    }
    std::map<std::string, std::string> jolietNames; // by the Rock Ridge path
    for (const ImageEntry& entry : testkit::jolietTree(imageFile)) {
        const auto found = byExtent.find(entry.extent);
        if (entry.folder || entry.bytes == 0 || found == byExtent.end()) {
            continue;
        }
        for (std::string joliet = entry.path, original = found->second;
             !original.empty() && !joliet.empty();
             joliet = parentOf(joliet), original = parentOf(original)) {
            jolietNames.emplace(original, lastName(joliet));
        }
    }
    for (const auto& [path, joliet] : jolietNames) {
        const std::string original = lastName(path);
        if (charactersOf(joliet).size() < charactersOf(original).size()) {
            expected[FindingKind::jolietShortened].push_back(path);
        }
        if (!isCutOf(joliet, original)) {
            expected[FindingKind::jolietRenamed].push_back(path);
        }
    }
    const std::string leftOutStart = "libisofs: WARNING : File \"";
    const std::string leftOutEnd = "\" can't be added to Joliet tree, because its path length "
                                   "is larger than 240";
    for (const std::string& message : messages) {
        if (message.starts_with(leftOutStart) && message.ends_with(leftOutEnd)) {
            expected[FindingKind::jolietLeftOut].push_back(message.substr(
                leftOutStart.size(), message.size() - leftOutStart.size() - leftOutEnd.size()));
        }
    }
}

struct FindingsCase {
    const char* name;
    std::function<void(TemporaryTree&)> build;
    std::vector<std::string> folders; // the watched folders, in the order of their slots
};

// Every file has a size of its own: the trees are paired through the data.
class SizedFiles {
public:
    explicit SizedFiles(TemporaryTree& tree) : m_tree(tree) {}
    void operator()(const std::string& path) { m_tree.file(path, ++m_size); }

private:
    TemporaryTree& m_tree;
    std::uint64_t m_size = 0;
};

const FindingsCase findingsCases[] = {
    {"NothingChanges",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("plain/a.txt");
         file("plain/sub/photo.jpg");
         file("plain/" + repeated("n", 64));
     },
     {"plain"}},
    {"AsciiNamesOf64And65And200",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("n/" + repeated("a", 64));
         file("n/" + repeated("b", 65));
         file("n/" + repeated("c", 60) + ".jpg");
         file("n/" + repeated("d", 61) + ".jpg");
         file("n/" + repeated("e", 62) + ".jpg");
         file("n/" + repeated("f", 200) + ".txt");
         file("n/" + repeated("g", 60) + ".extension");
         file("n/" + repeated("h", 64) + "/x");
         file("n/" + repeated("i", 65) + "/x");
         file("n/" + repeated("j", 200) + "/x");
     },
     {"n"}},
    {"JapaneseNames",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("写真/" + repeated("あ", 64));
         file("写真/" + repeated("い", 65));
         file("写真/" + repeated("う", 81) + ".jpg");
         file("写真/" + repeated("え", 70) + "/f");
     },
     {"写真"}},
    {"CutNamesThatClash",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("c/" + repeated("x", 70) + "1");
         file("c/" + repeated("x", 70) + "2");
         file("c/" + repeated("y", 70) + "a.jpg");
         file("c/" + repeated("y", 70) + "b.jpg");
         file("c/" + repeated("w", 64));
         file("c/" + repeated("w", 66));
         for (const char* last : {"1", "2", "3"}) {
             file("c/" + repeated("z", 66) + last);
             file("c/" + repeated("v", 65) + last + "/f");
         }
     },
     {"c"}},
    // The Joliet path counts 1 + (1 + 2 x length) for each name: "/lim" 8, the next folder
    // 121 more, the next 101 more: 230, then 9 for a name of 4 (239) and 11 for one of 5.
    {"PathsAroundTheJolietLimit",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         const std::string deep = "lim/" + repeated("A", 60) + "/" + repeated("B", 50);
         file(deep + "/kkkk");
         file(deep + "/mmmmm");
         file(deep + "/CCCCC/inside");
         file(deep + "/CCCCC/below/more");
         const std::string exact = "lim/" + repeated("A", 60) + "/" + repeated("D", 55);
         file(exact + "/q");
         file("lim/" + repeated("A", 60) + "/" + repeated("E", 56) + "/r");
     },
     {"lim"}},
    // Each level holds a folder beside the way down, for the other threads to take over, so
    // that the path to the bottom passes through folders walked by several of them.
    {"FindingsThirtyFoldersDown",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         std::string level = "deep";
         for (int depth = 0; depth < 30; ++depth) {
             file(level + "/beside/f");
             level += "/d" + std::to_string(depth % 10);
         }
         file(level + "/" + repeated("x", 70));
         file(level + "/caf\xE9");
     },
     {"deep"}},
    {"NamesThatAreNotUtf8",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("u/caf\xE9.txt");
         file("u/\xFF\xFE/x.txt");
         file("u/ok.txt");
     },
     {"u"}},
    // genisoimage writes a name's Joliet form with room for 103 characters: a byte that is not
    // UTF-8 right after them stops it as it writes, one further on does not.
    {"ANameNotUtf8RightAfterTheJolietLimit",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("u/" + repeated("a", 103) + "\xFF.txt");
     },
     {"u"}},
    {"ANameNotUtf8PastTheJolietLimit",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("u/" + repeated("a", 104) + "\xFF.txt");
     },
     {"u"}},
    {"TwoFoldersOfOneName",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("a/same/fa.bin");
         file("a/same/both.txt");
         file("a/same/sub/x");
         file("b/same/fb.bin");
         file("b/same/both.txt");
         file("b/same/sub/y");
     },
     {"a/same", "b/same"}},
    {"ThreeFoldersOfOneNameBesideAnother",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         for (const char* top : {"a", "b", "c"}) {
             file(std::string(top) + "/same/" + top + ".bin");
             file(std::string(top) + "/same/all.txt");
         }
     },
     {"a/same", "b/same", "c/same"}},
    {"AFileThenAFolderOfItsName",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("a/same/x");
         file("b/same/x/inside");
         tree.folder("other");
     },
     {"a/same", "other", "b/same"}},
    // genisoimage keeps the file's or the link's record and writes the folder, with what the third
    // watched folder joins into it, beside; the tables it writes do not match.
    {"FilesAndLinksThenFoldersOfTheirNames",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("a/same/x");
         tree.symlink("target", "a/same/l");
         file("a/same/sub/deep");
         file("b/same/x/inner");
         file("b/same/x/below/more");
         file("b/same/l/inside");
         file("b/same/sub/deep/y");
         file("c/same/x/third");
         file("c/same/x/below/again");
     },
     {"a/same", "b/same", "c/same"}},
    // The file's record, four bytes longer than the folder's, ends the first sector of /same.
    {"AFileThenAFolderOfItsNameAtTheEndOfASector",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         for (int i = 10; i < 23; ++i) {
             file("a/same/f" + std::to_string(i));
         }
         file("a/same/" + repeated("q", 85));
         file("a/same/x");
         file("b/same/x/inside");
     },
     {"a/same", "b/same"}},
    {"AFolderThenAFileOfItsName",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("a/same/x/inside");
         file("b/same/x");
     },
     {"a/same", "b/same"}},
    {"OneFolderTwice",
     [](TemporaryTree& tree) {
         SizedFiles file(tree);
         file("a/same/x");
     },
     {"a/same", "a/same"}},
};

// The folders of watched folders where an earlier one of the same name holds a file, link or
// special file of their name and none holds a folder of it, as paths on the disc.
std::vector<std::string> foldersOverEntries(const TemporaryTree& tree,
                                            const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    for (std::size_t later = 0; later < folders.size(); ++later) {
        const fs::path folder = tree.path(folders[later]);
        const std::string name = DiscImageEstimate::topName(folders[later]);
        const auto earlierHolds = [&](const fs::path& relative, bool asFolder) {
            return std::any_of(folders.begin(), folders.begin() + static_cast<long>(later),
                               [&](const std::string& earlier) {
                                   const fs::file_status there =
                                       fs::symlink_status(fs::path(tree.path(earlier)) / relative);
                                   return DiscImageEstimate::topName(earlier) == name &&
                                          fs::exists(there) && fs::is_directory(there) == asFolder;
                               });
        };
        for (auto it = fs::recursive_directory_iterator(folder); it != fs::end(it); ++it) {
            const fs::path relative = fs::relative(it->path(), folder);
            if (it->is_directory() && !it->is_symlink() && earlierHolds(relative, false) &&
                !earlierHolds(relative, true)) {
                paths.push_back('/' + name + '/' + relative.string());
            }
        }
    }
    return paths;
}

class DiscImageFindingsTest : public ::testing::TestWithParam<FindingsCase> {};

TEST_P(DiscImageFindingsTest, EqualWhatXorrisoWrites) {
    const FindingsCase& row = GetParam();
    TemporaryTree tree;
    row.build(tree);
    TemporaryTree images;
    TopFolders top;
    std::vector<std::string> folders;
    std::map<std::string, std::set<std::string>> byName;
    for (const std::string& folder : row.folders) {
        folders.push_back(tree.path(folder));
        top.emplace_back(DiscImageEstimate::topName(folder), folders.back());
        byName[top.back().first].insert(folder);
    }
    const std::string imageFile = images.path("disc.iso");
    const testkit::XorrisoWrite written = testkit::xorrisoWrite(top, imageFile);
    // Xfburn refuses a folder whose name one added before it has.
    std::vector<std::string> refusedByXfburn;
    for (std::size_t index = 0; index < top.size(); ++index) {
        if (std::any_of(top.begin(), top.begin() + static_cast<long>(index),
                        [&](const auto& earlier) { return earlier.first == top[index].first; })) {
            refusedByXfburn.push_back(folders[index]);
        }
    }
    Expected expected;
    for (const auto& [name, sharing] : byName) {
        if (sharing.size() > 1) {
            expected[FindingKind::merged].assign(sharing.size(), '/' + name);
        }
    }
    if (written.written) {
        readTheImage(imageFile, written.messages, expected);
    }
    const std::string k3bImageFile = images.path("k3b.iso");
    const testkit::GenisoimageWrite k3bWritten = testkit::genisoimageWrite(top, k3bImageFile);

    for (const Crew& crew : crews) {
        FolderWalker walker = crew.walker();
        walker.layOutDiscImage();
        for (const std::string& folder : folders) {
            (void)walker.totalBytes(folder);
        }
        const image::DiscImage disc = walker.discImage().value();
        EXPECT_EQ(disc.writerStops.empty(), written.written) << crew.name << disc.writerStops;
        if (written.written) {
            EXPECT_EQ(disc.sectors * 2048, std::filesystem::file_size(imageFile)) << crew.name;
        }
        const image::DiscImage xfburn = walker.discImage(image::Writer::libisofs).value();
        EXPECT_EQ(xfburn.sectors, libisofsSectors(top)) << crew.name;
        EXPECT_EQ(xfburn.stopKind, image::StopKind::none) << crew.name;
        EXPECT_EQ(xfburn.refusedFolders, refusedByXfburn) << crew.name;
        const image::DiscImage k3b = walker.discImage(image::Writer::genisoimage).value();
        EXPECT_EQ(k3b.writerStops.empty(), k3bWritten.written) << crew.name << k3b.writerStops;
        if (k3bWritten.written) {
            EXPECT_EQ(k3b.sectors * 2048, std::filesystem::file_size(k3bImageFile)) << crew.name;
        }
        EXPECT_EQ(k3b.pathTablesMismatch, findingOf(foldersOverEntries(tree, row.folders)))
            << crew.name << ": path tables that do not match";
        EXPECT_EQ(k3b.pathTablesMismatch.count != 0, k3bWritten.pathTablesMismatch) << crew.name;
        for (const FindingKind kind : image::findingKinds) {
            const Finding finding = findingOf(expected[kind]);
            EXPECT_EQ(disc.findings[kind].count, finding.count)
                << crew.name << ", kind " << static_cast<int>(kind);
            EXPECT_EQ(disc.findings[kind].firstPath, finding.firstPath)
                << crew.name << ", kind " << static_cast<int>(kind);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, DiscImageFindingsTest, ::testing::ValuesIn(findingsCases),
                         CaseName());

// The writer stops at a folder that a later watched folder of its name holds as a file.
TEST(DiscImageFindingsTest, TheWriterStopsWhereAFileMeetsAFolderOfItsName) {
    TemporaryTree tree;
    tree.file("a/same/x/inside", 1);
    tree.file("b/same/x", 2);
    FolderWalker walker = crews[0].walker();
    walker.layOutDiscImage();
    (void)walker.totalBytes(tree.path("a/same"));
    (void)walker.totalBytes(tree.path("b/same"));
    EXPECT_EQ(walker.discImage()->writerStops, "/same/x");
    const testkit::XorrisoWrite written = testkit::xorrisoWrite(
        {{"same", tree.path("a/same")}, {"same", tree.path("b/same")}}, tree.path("disc.iso"));
    EXPECT_FALSE(written.written);
    EXPECT_NE(std::find(written.messages.begin(), written.messages.end(),
                        "xorriso : FAILURE : While grafting '/same/x' : file object exists and "
                        "may not be overwritten"),
              written.messages.end());
}

// Xfburn keeps the first folder of a name alone: a file of several links counts once among the
// folders it keeps, and not at all when only a folder it refuses holds it.
TEST(DiscImageFindingsTest, XfburnCountsTheLinkedFilesOfTheFoldersItKeeps) {
    TemporaryTree tree;
    tree.file("a/same/shared", 5000);
    tree.folder("b/same");
    tree.folder("other");
    tree.hardLink("a/same/shared", "b/same/shared-again");
    tree.file("b/same/only", 7000);
    tree.hardLink("b/same/only", "b/same/only-again");
    tree.file("b/same/also-in-other", 9000);
    tree.hardLink("b/same/also-in-other", "other/linked");
    const TopFolders top{{"same", tree.path("a/same")},
                         {"same", tree.path("b/same")},
                         {"other", tree.path("other")}};
    for (const Crew& crew : crews) {
        FolderWalker walker = crew.walker();
        walker.layOutDiscImage();
        for (const auto& [name, folder] : top) {
            (void)walker.totalBytes(folder);
        }
        const image::DiscImage xfburn = walker.discImage(image::Writer::libisofs).value();
        EXPECT_EQ(xfburn.sectors, libisofsSectors(top)) << crew.name;
        EXPECT_EQ(xfburn.refusedFolders, std::vector{tree.path("b/same")}) << crew.name;
        EXPECT_EQ(walker.discImage()->sectors, testkit::xorrisoSectors(top)) << crew.name;
    }
}

} // namespace
} // namespace brimline
