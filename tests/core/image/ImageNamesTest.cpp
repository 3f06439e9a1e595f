#include "core/image/ImageNames.h"
#include "core/image/MappedNames.h"

#include "core/image/GenisoimageNames.h"
#include "tests/support/CaseName.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace brimline {
namespace {

using testkit::CaseName;
using testkit::PrintTo;

// --- Names as the written disc shows them (read back from images that xorriso wrote) ---

struct IsoNameCase {
    const char* name;
    const char* entry;
    bool folder;
    const char* isoName;
};

const IsoNameCase isoNameCases[] = {
    {"DotsBeforeTheExtension", "a.b.c.d", false, "A_B_C.D"},
    {"FolderKeepsAnExtension", "dir.with.dots", true, "DIR_WITH.DOT"},
    {"SpaceAndLongBase", "hello world.txt", false, "HELLO_WO.TXT"},
    {"LastExtensionOnly", "longfilename_abcdefgh.tar.gz", false, "LONGFILE.GZ"},
    {"NoExtensionKeepsTheDot", "noext", false, "NOEXT."},
    {"HiddenFileDotIsNoExtension", ".hidden", false, "_HIDDEN."},
    {"JapaneseCharactersEachOneUnderscore", "日本語.txt", false, "___.TXT"},
    {"PlainFolder", "Mixed", true, "MIXED"},
    {"HiddenFolderIsNoExtension", ".config", true, "_CONFIG"},
    {"LeadingDotBeforeAShortExtension", ".ab", true, ".AB"},
    {"HiddenFileWithShortExtension", ".a_f", false, ".A_F"},
    {"FolderWithTrailingDot", "name.", true, "NAME"},
    {"FolderWithDoubleDot", "..x", true, "_.X"},
    // Names longer than a word of eight bytes, with the last dot at every kind of place.
    {"LastDotInTheSecondWord", "abcdefg.hij.klmnopq", false, "ABCDEFG_.KLM"},
    {"LastDotEndsTheSecondWord", "abcdefghijklmno.p", false, "ABCDEFGH.P"},
    {"LastDotInTheThirdWord", "abcdefgh.ijklmnop.qr", false, "ABCDEFGH.QR"},
    {"OnlyDotInTheFirstWord", "x.abcdefghijklmnop", false, "X.ABC"},
    {"LongNameWithoutDots", "nodots_but_long_name_here", false, "NODOTS_B."},
    {"LongFolderWithDots", "folder_with.dots.in.sixteen", true, "FOLDER_W.SIX"},
};

class IsoNameTest : public ::testing::TestWithParam<IsoNameCase> {};

TEST_P(IsoNameTest, MatchesTheWrittenDisc) {
    const IsoNameCase& row = GetParam();
    EXPECT_EQ(row.folder ? image::isoFolderName(row.entry) : image::isoFileName(row.entry),
              row.isoName);
}

INSTANTIATE_TEST_SUITE_P(Names, IsoNameTest, ::testing::ValuesIn(isoNameCases), CaseName());

// Folders sort their records by these names, held as two words.
TEST(IsoNameTest, OrdersAndComparesAsItsTextDoes) {
    const std::vector<std::string> texts{
        "A", "A.", "AB_", "AB.C", "ABCDEFG1", "ABCDEFGH",    "ABCDEFGH.TX", "ABCDEFGH.TXT",
        "_", "1.", "1_",  "Z",    "ABCDEFGH", "FOLDER_W.SIX"};
    for (const std::string& a : texts) {
        EXPECT_EQ(image::IsoName(a).text(), a);
        for (const std::string& b : texts) {
            EXPECT_EQ(image::IsoName(a) < image::IsoName(b), a < b) << a << " " << b;
            EXPECT_EQ(image::IsoName(a) == image::IsoName(b), a == b) << a << " " << b;
        }
    }
}

// The searches that read eight bytes at a time find what a search byte by byte finds, wherever
// the dots and differences fall among the words.
TEST(NameSearchTest, ReadsWordsAsBytesWouldBeRead) {
    for (std::size_t length = 0; length <= 26; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            std::string name(length, 'a');
            std::string other = name;
            if (at < length) {
                name[at] = '.';
                other[at] = '\xe6';
            }
            for (const std::string& text : {name, name + ".x" + name, "." + name}) {
                EXPECT_EQ(image::lastDotOf(text), std::string_view(text).rfind('.')) << text;
            }
            const std::size_t differ = at < length ? at : length;
            EXPECT_EQ(image::firstDifference(name, other), differ) << name;
            EXPECT_EQ(image::firstDifference(name, name + "b"), length) << name;
            EXPECT_EQ(image::firstDifference(name + "b", name), length) << name;
        }
    }
}

// A plain name mapped once gives each writer the ISO 9660 name it makes by mapping each byte
// itself, whatever the mapping left after the name, for names of every length about the cuts.
TEST(MappedNameTest, GivesEachWriterTheNameItMakesItself) {
    std::vector<std::string> names;
    for (const IsoNameCase& row : isoNameCases) {
        names.emplace_back(row.entry);
    }
    for (std::size_t length = 1; length <= 70; ++length) {
        names.push_back(std::string(length, 'x'));
        names.push_back("a-b c." + std::string(length, 'e'));
        names.push_back(std::string(length, 'b') + ".Tx_9");
        names.push_back("." + std::string(length, 'h'));
    }
    int plainNames = 0;
    image::MappedNames mappedNames;
    for (const std::string& name : names) {
        // A longer name mapped before, in the storage kept, fills the bytes that follow it.
        mappedNames.clear();
        mappedNames.append(std::string(name.size() + image::mappedNameRoom, 'Q'));
        mappedNames.clear();
        if (!mappedNames.append(name)) {
            continue;
        }
        const image::MappedName mapped = mappedNames[0];
        ++plainNames;
        EXPECT_EQ(mapped.lastDot(), name.rfind('.')) << name;
        image::NameReader byItself;
        byItself.read(name);
        image::NameReader fromMapped;
        fromMapped.read(name, mapped);
        for (const bool folder : {false, true}) {
            for (const image::IsoLevel level : {image::IsoLevel::one, image::IsoLevel::two}) {
                const image::IsoName isoName = fromMapped.isoName(folder, level);
                // Compared whole: what follows the characters decides the order of names too.
                EXPECT_TRUE(isoName == byItself.isoName(folder, level))
                    << name << " as " << isoName.text();
            }
            std::string genisoimage;
            image::writeGenisoimageIsoName(name, folder, genisoimage, &mapped);
            EXPECT_EQ(genisoimage, image::genisoimageIsoName(name, folder)) << name;
        }
    }
    EXPECT_GT(plainNames, 280);
}

// A name is plain exactly when its key of the Joliet order is its bytes, wherever the byte that
// tells stands, in names read a byte, a word or a block at a time.
TEST(MappedNameTest, TellsPlainNamesAsTheJolietOrderDoes) {
    for (int byte = 1; byte < 256; ++byte) {
        for (const std::size_t length : {3U, 8U, 11U, 16U, 23U, 40U}) {
            for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
                std::string name(length, 'm');
                name[at] = static_cast<char>(byte);
                std::vector<char> mapped(length);
                std::size_t lastDot = 0;
                const bool plain = image::mapPlainName(name, mapped, lastDot);
                std::u16string key;
                image::appendJolietKey(name, key);
                EXPECT_EQ(plain, key == std::u16string(name.begin(), name.end()))
                    << byte << " at " << at;
                if (plain) {
                    EXPECT_EQ(std::string(mapped.data(), std::min<std::size_t>(length, 31)),
                              image::isoLevel2FolderName(name))
                        << byte << " at " << at;
                    EXPECT_EQ(lastDot, name.rfind('.')) << byte << " at " << at;
                }
            }
        }
    }
}

TEST(JolietNameTest, KeepsSixtyFourCharactersAndAShortExtension) {
    const std::string base(70, 'n');
    EXPECT_EQ(image::jolietFileName(base + ".txt"), std::u16string(61, u'n') + u".txt");
    EXPECT_EQ(image::jolietFolderName(base + ".txt"), std::u16string(64, u'n'));
    EXPECT_EQ(image::jolietFileName("日本語.txt"), u"日本語.txt");
    EXPECT_EQ(image::jolietFileName("a:b*c?.txt"), u"a_b_c_.txt");
}

} // namespace
} // namespace brimline
