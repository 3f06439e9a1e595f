#include "core/walk/DiscImageEstimate.h"

#include "core/walk/FolderWalker.h"
#include "core/walk/WalkFailure.h"
#include "tests/support/Brasero.h"
#include "tests/support/BraseroTrees.h"
#include "tests/support/CaseName.h"
#include "tests/support/Crew.h"
#include "tests/support/Genisoimage.h"
#include "tests/support/ImageTrees.h"
#include "tests/support/Libisofs.h"
#include "tests/support/LinkTimes.h"
#include "tests/support/Repeated.h"
#include "tests/support/TemporaryTree.h"
#include "tests/support/WriterOracle.h"
#include "tests/support/Xorriso.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace brimline {
namespace {

using testkit::braseroSectors;
using testkit::CaseName;
using testkit::genisoimageSectors;
using testkit::libisofsSectors;
using testkit::PrintTo;
using testkit::repeated;
using testkit::TemporaryTree;
using testkit::TopFolders;
using testkit::xorrisoSectors;

// --- The walker's estimate, laid out in the same walks as the totals ---

std::optional<image::DiscImage>
walkerImage(const Crew& crew, const std::vector<std::string>& folders, image::Writer writer) {
    FolderWalker walker = crew.walker();
    walker.layOutDiscImage();
    for (const std::string& folder : folders) {
        (void)walker.totalBytes(folder);
    }
    return walker.discImage(writer);
}

std::optional<std::uint64_t> walkerSectors(const Crew& crew,
                                           const std::vector<std::string>& folders,
                                           image::Writer writer = image::Writer::xorriso) {
    const std::optional<image::DiscImage> image = walkerImage(crew, folders, writer);
    return image ? std::optional(image->sectors) : std::nullopt;
}

// The disc holds the folders that the walker measured: a watched folder given through a
// symbolic link is the folder it leads to (given the link, xorriso would store only the link).
TopFolders onTheDisc(const std::vector<std::string>& folders) {
    TopFolders top;
    for (const std::string& folder : folders) {
        top.emplace_back(DiscImageEstimate::topName(folder),
                         std::filesystem::canonical(folder).string());
    }
    return top;
}

// The walker's estimate for genisoimage against genisoimage itself: the same size, or, where it
// tells none, an image it does not write.
void expectGenisoimage(const Crew& crew, const std::vector<std::string>& folders) {
    FolderWalker walker = crew.walker();
    walker.layOutDiscImage();
    for (const std::string& folder : folders) {
        (void)walker.totalBytes(folder);
    }
    const image::DiscImage disc = walker.discImage(image::Writer::genisoimage).value();
    std::optional<std::uint64_t> told;
    try {
        told = genisoimageSectors(onTheDisc(folders));
    } catch (const std::runtime_error&) {
        EXPECT_FALSE(disc.writerStops.empty()) << crew.name << ": genisoimage tells no size";
        return;
    }
    EXPECT_EQ(disc.sectors, told) << crew.name;
}

using WalkerImageCase = std::tuple<testkit::TreeRow, Crew>;

class WalkerImageTest : public ::testing::TestWithParam<WalkerImageCase> {};

TEST_P(WalkerImageTest, EstimateMatchesEachWriter) {
    const auto& [row, crew] = GetParam();
    TemporaryTree tree;
    row.build(tree);
    EXPECT_EQ(walkerSectors(crew, {tree.root()}), xorrisoSectors(onTheDisc({tree.root()})));
    EXPECT_EQ(walkerSectors(crew, {tree.root()}, image::Writer::libisofs),
              libisofsSectors(onTheDisc({tree.root()})));
    expectGenisoimage(crew, {tree.root()});
    EXPECT_EQ(walkerSectors(crew, {tree.root()}, image::Writer::brasero),
              braseroSectors(onTheDisc({tree.root()})));
}

std::string walkerImageCaseName(const ::testing::TestParamInfo<WalkerImageCase>& row) {
    return std::string(std::get<0>(row.param).name) + "_" +
           std::to_string(std::get<1>(row.param).threads) + "Threads";
}

INSTANTIATE_TEST_SUITE_P(Trees, WalkerImageTest,
                         ::testing::Combine(::testing::ValuesIn(testkit::imageTrees()),
                                            ::testing::ValuesIn(crews)),
                         walkerImageCaseName);

// Brasero's own trees: what the walker gathers of hidden entries, links and the checksum file.
class WalkerBraseroTest : public ::testing::TestWithParam<WalkerImageCase> {};

TEST_P(WalkerBraseroTest, EstimateMatchesBrasero) {
    const auto& [row, crew] = GetParam();
    TemporaryTree tree;
    row.build(tree);
    // Brasero; answered "Rename": what the walk carries of the names it cuts, on the way and in
    // the Joliet tree; K3b without its hidden files: what it carries of names beginning with a dot.
    for (const image::Writer writer : {image::Writer::brasero, image::Writer::braseroRenamed,
                                       image::Writer::genisoimageVisible}) {
        const std::optional<image::DiscImage> estimate = walkerImage(crew, {tree.root()}, writer);
        ASSERT_TRUE(estimate);
        const testkit::WriterOracle& oracle = testkit::oracleOf(writer);
        try {
            EXPECT_EQ(estimate->sectors, oracle.sectors(onTheDisc({tree.root()}))) << oracle.name;
        } catch (const testkit::WriterCrashed& crash) {
            EXPECT_EQ(estimate->stopKind, image::StopKind::writerCrashes)
                << oracle.name << ": " << crash.what();
        } catch (const std::runtime_error&) {
            EXPECT_FALSE(estimate->writerStops.empty()) << oracle.name << " tells no size";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, WalkerBraseroTest,
                         ::testing::Combine(::testing::ValuesIn(testkit::braseroTrees()),
                                            ::testing::ValuesIn(crews)),
                         walkerImageCaseName);

INSTANTIATE_TEST_SUITE_P(LongNames, WalkerBraseroTest,
                         ::testing::Combine(::testing::ValuesIn(testkit::braseroRenamedTrees()),
                                            ::testing::ValuesIn(crews)),
                         walkerImageCaseName);

// Watched folders of one name, joined, with hidden names and hard links in both: K3b without its
// hidden files stores each file it keeps at each link, and nothing below a hidden name.
TEST(WalkerImageTest, JoinedFoldersWithoutHiddenFiles) {
    TemporaryTree first;
    TemporaryTree second;
    first.file("same/a.txt", 5000);
    first.file("same/.hidden", 7000);
    first.file("same/.cache/big", 90000);
    second.file("same/b.txt", 3000);
    second.file("same/inner/.x", 4000);
    second.hardLink("same/b.txt", "same/inner/b-again.txt");
    second.hardLink("same/inner/.x", "same/inner/x-shown");
    const std::vector<std::string> folders{first.path("same"), second.path("same")};
    for (const Crew& crew : crews) {
        EXPECT_EQ(walkerSectors(crew, folders, image::Writer::genisoimageVisible),
                  testkit::genisoimageVisibleSectors(onTheDisc(folders)))
            << crew.name;
    }
}

// Links from the watched folder "Top" to folders beside it, which Brasero copies whole, with its
// rules inside the copy: hidden files, links to files, links on to other folders, a link back.
class WalkerBraseroCopyTest : public ::testing::TestWithParam<Crew> {};

TEST_P(WalkerBraseroCopyTest, LinksToFoldersElsewhereAreCopiedWhole) {
    const Crew& crew = GetParam();
    TemporaryTree outer;
    outer.file("Top/own.txt", 1000);
    outer.file("Photos/2026/a.jpg", 300000);
    outer.file("Photos/2026/.thumbnail", 9000);
    outer.file("Photos/notes.txt", 50);
    outer.file("Music/song.ogg", 700000);
    outer.file("Music/" + repeated("長い曲名", 6) + ".ogg", 10);
    outer.symlink("../Music", "Photos/music");
    outer.symlink("..", "Photos/2026/up"); // back to the folder copied: dropped
    outer.symlink("../Music/song.ogg", "Photos/favourite.ogg");
    outer.symlink("../Photos", "Top/photos");
    outer.symlink("../Photos/2026", "Top/latest"); // a second copy, its data stored once
    outer.symlink("../Music/song.ogg", "Top/song.ogg");
    EXPECT_EQ(walkerSectors(crew, {outer.path("Top")}, image::Writer::brasero),
              braseroSectors(onTheDisc({outer.path("Top")})));
}

// A copy of a folder that another watched folder holds adds its folders' records but no data:
// libisofs stores each file once.
TEST_P(WalkerBraseroCopyTest, ACopyOfWhatAnotherWatchedFolderHoldsAddsNoData) {
    const Crew& crew = GetParam();
    TemporaryTree outer;
    outer.file("Pictures/2023/a.jpg", 800000);
    outer.file("Pictures/2023/b.jpg", 300000);
    outer.file("Documents/notes.txt", 1000);
    outer.symlink("../Pictures/2023", "Documents/photos-2023");
    outer.symlink("../Pictures", "Documents/all-pictures");
    const std::vector<std::string> watched{outer.path("Documents"), outer.path("Pictures")};
    EXPECT_EQ(walkerSectors(crew, watched, image::Writer::brasero),
              braseroSectors(onTheDisc(watched)));
}

INSTANTIATE_TEST_SUITE_P(Crews, WalkerBraseroCopyTest, ::testing::ValuesIn(crews),
                         [](const ::testing::TestParamInfo<Crew>& crew) {
                             return std::to_string(crew.param.threads) + "Threads";
                         });

TEST(WalkerImageTest, SeveralFoldersMakeOneDiscAndShareTheirHardLinks) {
    TemporaryTree first;
    TemporaryTree second;
    TemporaryTree third;
    first.file("shared", 50000);
    ASSERT_EQ(::link(first.path("shared").c_str(), second.path("again").c_str()), 0);
    third.folder("写真/2026");
    third.file("写真/2026/photo.jpg", 123456);
    ASSERT_EQ(::link(first.path("shared").c_str(), third.path("写真/shared").c_str()), 0);
    const std::vector<std::string> folders{first.root(), second.root(), third.path("写真/")};
    for (const Crew& crew : crews) {
        EXPECT_EQ(walkerSectors(crew, folders), xorrisoSectors(onTheDisc(folders))) << crew.name;
        EXPECT_EQ(walkerSectors(crew, folders, image::Writer::libisofs),
                  libisofsSectors(onTheDisc(folders)))
            << crew.name;
        expectGenisoimage(crew, folders);
    }
}

// Watched folders that share files: the writer stores each file's data once, lays out every
// top-level folder's own folders, and merges a folder given twice under one name into one.
struct OverlapCase {
    const char* name;
    std::vector<std::string> folders; // relative to a tree of overlapping folders
};

const OverlapCase overlapCases[] = {
    {"SameFolderTwice", {"photos", "photos"}},
    {"FolderThenOneInside", {"photos", "photos/2026"}},
    {"FolderInsideThenItsHolder", {"photos/2026", "photos"}},
    {"ThreeLevelsInAnyOrder", {"photos/2026/summer", "photos", "photos/2026"}},
    {"SameFolderUnderAnotherName", {"photos", "alias"}},
    {"InsideThroughAnotherName", {"alias/2026", "photos"}},
    {"SideBySideWithSharedLinks", {"photos/2026", "photos/2025"}},
};

// Enough folders and names that the image's directories outgrow the sectors before the data,
// large files in every folder, and files of 2026 hard-linked from 2025 and from outside.
void buildOverlappingTree(TemporaryTree& tree) {
    for (const std::string year : {"2025", "2026"}) {
        tree.folder("photos/" + year + "/summer");
        for (int i = 0; i < 60; ++i) {
            tree.file("photos/" + year + "/summer/picture_" + std::to_string(i) +
                          "_with_a_long_name.jpg",
                      40000 + static_cast<std::uint64_t>(i) * 1000);
            tree.folder("photos/" + year + "/folder_number_" + std::to_string(i));
        }
    }
    tree.file("photos/readme.txt", 3000);
    for (int i = 0; i < 5; ++i) {
        tree.hardLink("photos/2026/summer/picture_" + std::to_string(i) + "_with_a_long_name.jpg",
                      "photos/2025/again_" + std::to_string(i) + ".jpg");
        tree.hardLink("photos/2026/summer/picture_" + std::to_string(i) + "_with_a_long_name.jpg",
                      "elsewhere_" + std::to_string(i) + ".jpg");
    }
    tree.symlink("photos", "alias");
}

class OverlapImageTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapImageTest, EstimateMatchesXorriso) {
    TemporaryTree tree;
    buildOverlappingTree(tree);
    std::vector<std::string> folders;
    for (const std::string& folder : GetParam().folders) {
        folders.push_back(tree.path(folder));
    }
    const std::uint64_t expected = xorrisoSectors(onTheDisc(folders));
    for (const Crew& crew : crews) {
        EXPECT_EQ(walkerSectors(crew, folders), expected) << crew.name;
        expectGenisoimage(crew, folders);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, OverlapImageTest, ::testing::ValuesIn(overlapCases), CaseName());

// A directory record tells a file's size in 32 bits: xorriso refuses a file of 4 GiB and writes
// no image; a byte less is written as any file.
TEST(WalkerImageTest, AFileOfFourGibibytesMakesTheImageUnwritable) {
    constexpr std::uint64_t fourGibibytes = std::uint64_t{1} << 32U;
    TemporaryTree fits;
    fits.file("largest.bin", fourGibibytes - 1);
    TemporaryTree tooLarge;
    tooLarge.file("small.bin", 10);
    tooLarge.folder("inner");
    tooLarge.file("inner/huge.bin", fourGibibytes);
    for (const Crew& crew : crews) {
        FolderWalker walker = crew.walker();
        walker.layOutDiscImage();
        (void)walker.totalBytes(fits.root());
        EXPECT_FALSE(walker.discImage()->tooLargeFile) << crew.name;
        EXPECT_EQ(walker.discImage()->sectors, xorrisoSectors(onTheDisc({fits.root()})));
        (void)walker.totalBytes(tooLarge.root());
        EXPECT_TRUE(walker.discImage()->tooLargeFile) << crew.name;
        // libisofs at level 3, as Xfburn asks for it, writes the file in sections.
        EXPECT_FALSE(walker.discImage(image::Writer::libisofs)->tooLargeFile) << crew.name;
    }
    EXPECT_THROW((void)xorrisoSectors(onTheDisc({fits.root(), tooLarge.root()})),
                 std::runtime_error);
}

// libisofs also refuses a link whose target has a component of more than 255 bytes, however
// short the whole target: xorriso stops there and Xfburn leaves the link out.
TEST(WalkerImageTest, ALinkTargetWithAComponentOver255BytesStopsXorriso) {
    struct Row {
        std::string target;
        bool refused;
    };
    const Row rows[] = {
        {repeated("a", 255), false},
        {repeated("a", 256), true},
        {"../" + repeated("b", 255) + "/c", false},
        {"/" + repeated("b", 256) + "/c", true},
        {"./" + repeated("d", 100) + "/" + repeated("e", 300), true},
    };
    for (const Row& row : rows) {
        TemporaryTree tree;
        tree.file("f", 1);
        tree.symlink(row.target, "l");
        const TopFolders top = onTheDisc({tree.root()});
        const std::size_t bytes = row.target.size();
        if (row.refused) {
            EXPECT_THROW((void)xorrisoSectors(top), std::runtime_error) << bytes;
        }
        for (const Crew& crew : crews) {
            FolderWalker walker = crew.walker();
            walker.layOutDiscImage();
            (void)walker.totalBytes(tree.root());
            const image::DiscImage xorriso = walker.discImage().value();
            EXPECT_EQ(xorriso.stopKind,
                      row.refused ? image::StopKind::linkTargetTooLong : image::StopKind::none)
                << crew.name << ", " << bytes;
            if (!row.refused) {
                EXPECT_EQ(xorriso.sectors, xorrisoSectors(top)) << crew.name << ", " << bytes;
            }
            EXPECT_EQ(walker.discImage(image::Writer::libisofs)->sectors, libisofsSectors(top))
                << crew.name << ", " << bytes;
        }
    }
}

// libisofs reads a link's target of at most 1,023 bytes: xorriso stops at the first longer one
// on the disc and writes no image, and Xfburn leaves each such link out and writes the rest.
// (genisoimage does not finish on such targets: it is left out here.)
TEST(WalkerImageTest, ALinkTargetOf1024BytesStopsXorrisoAndStaysOutOfXfburns) {
    TemporaryTree longest;
    longest.file("f", 1);
    longest.symlink(repeated("./", 511) + "f", "toAFile");
    longest.symlink(repeated("n/", 511) + "n", "nowhere");
    for (const Crew& crew : crews) {
        EXPECT_EQ(walkerSectors(crew, {longest.root()}),
                  xorrisoSectors(onTheDisc({longest.root()})))
            << crew.name;
        EXPECT_EQ(walkerSectors(crew, {longest.root()}, image::Writer::libisofs),
                  libisofsSectors(onTheDisc({longest.root()})))
            << crew.name;
    }
    TemporaryTree tree;
    tree.file("f", 1);
    const std::string target = repeated("./", 510) + "../f"; // 1,024 bytes, to a file
    for (const std::string link : {"b/first", "a-z/first", "a/z2", "a/z1"}) {
        tree.folder(link.substr(0, link.find('/')));
        tree.symlink(target, link);
    }
    const std::vector<std::string> folders{tree.root()};
    EXPECT_THROW((void)xorrisoSectors(onTheDisc(folders)), std::runtime_error);
    for (const Crew& crew : crews) {
        FolderWalker walker = crew.walker();
        walker.layOutDiscImage();
        (void)walker.totalBytes(tree.root());
        const image::DiscImage xorriso = walker.discImage().value();
        EXPECT_EQ(xorriso.stopKind, image::StopKind::linkTargetTooLong) << crew.name;
        EXPECT_EQ(xorriso.writerStops, "/" + DiscImageEstimate::topName(tree.root()) + "/a/z1")
            << crew.name;
        const image::DiscImage xfburn = walker.discImage(image::Writer::libisofs).value();
        EXPECT_EQ(xfburn.stopKind, image::StopKind::none) << crew.name;
        EXPECT_EQ(xfburn.sectors, libisofsSectors(onTheDisc(folders))) << crew.name;
    }
}

// genisoimage never finishes on some symbolic links of long targets: the estimate names the first
// on the disc, whichever thread walked it, where genisoimage takes milliseconds without them.
TEST(WalkerImageTest, ALinkGenisoimageNeverFinishesOnTakesThePlaceOfTheSize) {
    const std::string hangs = repeated("c", 250) + "/" + repeated("c", 145) + "/cccccc";
    const std::string nearMiss = repeated("c", 250) + "/" + repeated("c", 144) + "/cccccc";
    TemporaryTree tree;
    for (const char* folder : {"a/z", "b", "c/d/e"}) {
        tree.file(std::string(folder) + "/f.txt", 3000);
        tree.symlink(nearMiss, std::string(folder) + "/near");
    }
    const TopFolders top = onTheDisc({tree.root()});
    const std::string topName = top[0].first;
    for (const Crew& crew : crews) {
        FolderWalker walker = crew.walker();
        walker.layOutDiscImage();
        (void)walker.totalBytes(tree.root());
        EXPECT_EQ(walker.discImage(image::Writer::genisoimage)->sectors, genisoimageSectors(top))
            << crew.name;
    }
    tree.symlink(hangs, "c/d/e/l");
    tree.symlink(hangs, "b/l");
    EXPECT_FALSE(testkit::genisoimageFinishes(top));
    for (const Crew& crew : crews) {
        FolderWalker walker = crew.walker();
        walker.layOutDiscImage();
        (void)walker.totalBytes(tree.root());
        const image::DiscImage disc = walker.discImage(image::Writer::genisoimage).value();
        EXPECT_EQ(disc.stopKind, image::StopKind::writerHangs) << crew.name;
        EXPECT_EQ(disc.writerStops, "/" + topName + "/b/l") << crew.name;
    }
}

// The walker gives genisoimage's layout the own times of each link with a long target, read after
// the target: reading it makes an access time older than the link's change now, as genisoimage
// then finds it. Watched folders of one name, read again and joined, carry them too.
TEST(WalkerImageTest, ALinksOwnTimesDecideWhetherGenisoimageFinishes) {
    struct LinkTimes {
        const char* name;
        testkit::Stamp landsOn;
        testkit::LocalTime modified;
        testkit::LocalTime accessed;
    };
    const LinkTimes rows[] = {
        {"ModifiedSecondZero",
         testkit::Stamp::modified,
         {2026, 6, 15, 13, 37, 0},
         {2027, 6, 15, 13, 37, 41}},
        {"ModifiedSecondFortyOne",
         testkit::Stamp::modified,
         {2026, 6, 15, 13, 37, 41},
         {2027, 6, 15, 13, 37, 41}},
        {"AccessedSecondZeroBeforeTheChange",
         testkit::Stamp::accessed,
         {2020, 6, 15, 13, 37, 41},
         {2020, 6, 15, 13, 37, 0}},
    };
    const testkit::ZoneSetting zone("UTC0");
    for (const LinkTimes& row : rows) {
        TemporaryTree tree;
        tree.file("one/Top/sub/other.txt", 10);
        tree.file("two/Top/else.txt", 10);
        tree.symlink(testkit::targetLandingOn(row.landsOn, 5), "one/Top/sub/l");
        testkit::setLinkTimes(tree.path("one/Top/sub/l"), testkit::secondsAt(row.modified),
                              testkit::secondsAt(row.accessed));
        for (const std::vector<std::string>& folders :
             {std::vector{tree.path("one/Top")},
              std::vector{tree.path("one/Top"), tree.path("two/Top")}}) {
            for (const Crew& crew : crews) {
                FolderWalker walker = crew.walker();
                walker.layOutDiscImage();
                for (const std::string& folder : folders) {
                    (void)walker.totalBytes(folder);
                }
                const image::DiscImage disc = walker.discImage(image::Writer::genisoimage).value();
                const std::string where = std::string(row.name) + ", " +
                                          std::to_string(folders.size()) + " folders, " + crew.name;
                const bool finishes = testkit::genisoimageFinishes(onTheDisc(folders));
                EXPECT_EQ(disc.stopKind == image::StopKind::writerHangs, !finishes) << where;
                if (finishes) {
                    EXPECT_EQ(disc.sectors, genisoimageSectors(onTheDisc(folders))) << where;
                }
            }
        }
    }
}

TEST(WalkerImageTest, AMeasurementThatFailsOrStopsEarlyLeavesNoEstimate) {
    TemporaryTree tree;
    tree.file("big", 10000);
    FolderWalker failing = crews[0].walker();
    failing.layOutDiscImage();
    (void)failing.totalBytes(tree.root());
    EXPECT_THROW((void)failing.totalBytes(tree.path("missing")), WalkFailure);
    EXPECT_EQ(failing.discImage(), std::nullopt);

    FolderWalker stopped = crews[0].walker();
    stopped.layOutDiscImage();
    (void)stopped.totalBytes(tree.root(), 5000);
    EXPECT_EQ(stopped.discImage(), std::nullopt);
}

TEST(WalkerImageTest, AWalkerThatLaysOutNoImageTellsNone) {
    TemporaryTree tree;
    FolderWalker walker = crews[0].walker();
    EXPECT_EQ(walker.totalBytes(tree.root()), 0U);
    EXPECT_EQ(walker.discImage(), std::nullopt);
}

} // namespace
} // namespace brimline
