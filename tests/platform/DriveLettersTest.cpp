#include "platform/DriveLetters.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace brimline {
namespace {

using Kind = DriveLetters::Kind;

// The drives of a mask of letters, whose kinds a table tells and whose labels are their roots'
// first letter twice; the roots whose labels were asked for are kept.
std::vector<Drive> drivesOf(std::uint32_t letters, const std::map<std::string, Kind>& kinds,
                            std::vector<std::string>* asked = nullptr) {
    return DriveLetters::fromLetters(
        letters,
        [&](const std::string& root) {
            const auto kind = kinds.find(root);
            return kind == kinds.end() ? Kind::unknown : kind->second;
        },
        [&](const std::string& root) {
            if (asked != nullptr) {
                asked->push_back(root);
            }
            return std::string(2, root[0]);
        });
}

constexpr std::uint32_t letter(char name) {
    return std::uint32_t{1} << static_cast<unsigned>(name - 'A');
}

TEST(DriveLettersTest, ListsEachReportedLetterInOrderRootedAtItsBackslash) {
    const std::vector<Drive> drives =
        drivesOf(letter('Z') | letter('C') | letter('A') | letter('D'), {{"A:\\", Kind::removable},
                                                                         {"C:\\", Kind::fixed},
                                                                         {"D:\\", Kind::disc},
                                                                         {"Z:\\", Kind::remote}});
    const std::vector<Drive> expected{{"A:\\", ""}, {"C:\\", "CC"}, {"D:\\", ""}, {"Z:\\", ""}};
    EXPECT_EQ(drives, expected);
}

TEST(DriveLettersTest, LeavesOutLettersOfNoKnownKindOrWithoutARoot) {
    EXPECT_EQ(drivesOf(letter('E') | letter('F') | letter('G'),
                       {{"E:\\", Kind::unknown}, {"F:\\", Kind::noRoot}, {"G:\\", Kind::ramDisk}}),
              (std::vector<Drive>{{"G:\\", "GG"}}));
    EXPECT_TRUE(drivesOf(0, {}).empty());
}

// A drive without its medium, or a share that is gone, may keep a label's question waiting.
TEST(DriveLettersTest, AsksLabelsOfFixedVolumesAndRamDisksAlone) {
    std::vector<std::string> asked;
    (void)drivesOf(letter('A') | letter('C') | letter('D') | letter('R') | letter('N'),
                   {{"A:\\", Kind::removable},
                    {"C:\\", Kind::fixed},
                    {"D:\\", Kind::disc},
                    {"N:\\", Kind::remote},
                    {"R:\\", Kind::ramDisk}},
                   &asked);
    EXPECT_EQ(asked, (std::vector<std::string>{"C:\\", "R:\\"}));
}

#ifdef _WIN32
// Wine, as Windows, has C: for its own folders, ready to be listed.
TEST(DriveLettersTest, TheSystemDriveIsListedAndReady) {
    const DriveLetters catalog;
    const std::vector<Drive> drives = catalog.drives();
    bool systemDrive = false;
    for (const Drive& drive : drives) {
        systemDrive = systemDrive || drive.mountPoint == "C:\\";
    }
    EXPECT_TRUE(systemDrive);
    EXPECT_TRUE(catalog.isReady("C:\\"));
    EXPECT_FALSE(catalog.isReady("C:\\no such folder here"));
    EXPECT_FALSE(catalog.workingFolder().empty());
}
#endif

} // namespace
} // namespace brimline
