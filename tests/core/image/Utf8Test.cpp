#include "core/image/Utf8.h"

#include "core/DiscImageTip.h"
#include "core/image/GenisoimageNames.h"
#include "core/image/ImageNames.h"
#include "tests/support/CaseName.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace brimline {
namespace {

using namespace std::string_view_literals;
using testkit::CaseName;
using testkit::PrintTo;

// How each reader of UTF-8 names takes one sequence of bytes: the estimate's names (each byte
// that is not part of a character one unknown '_'), genisoimage's Joliet order and length
// (iconv's reading, which stops at the first byte it refuses and tells a character cut short
// by the end apart) and the tip's paths (each such byte U+FFFD).
struct Utf8Case {
    const char* name;
    std::string_view bytes;
    std::u32string_view decoded;
    bool valid;
    std::u16string_view jolietKey;
    bool beyondUcs2;
    image::JolietLength jolietLength;
    std::string_view shown;
};

const Utf8Case utf8Cases[] = {
    {"Ascii",
     "a.b;c"sv,
     U"a.b;c"sv,
     true,
     u"a.b\x00"
     "c"sv,
     false,
     {10, true},
     "a.b;c"sv},
    {"TwoBytes", "\xC3\xA9"sv, U"\xE9"sv, true, u"\xE9"sv, false, {2, true}, "\xC3\xA9"sv},
    {"ThreeBytes",
     "\xE6\x97\xA5"sv,
     U"\x65E5"sv,
     true,
     u"\x65E5"sv,
     false,
     {2, true},
     "\xE6\x97\xA5"sv},
    {"FourBytes",
     "\xF0\x9F\x98\x80"sv,
     U"\U0001F600"sv,
     true,
     u""sv,
     true,
     {0, true},
     "\xF0\x9F\x98\x80"sv},
    {"OverlongTwoC0",
     "\xC0\xAF"sv,
     U"__"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"OverlongTwoC1",
     "\xC1\xBF"sv,
     U"__"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"OverlongThree",
     "\xE0\x80\xAF"sv,
     U"___"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"OverlongThreeHighest",
     "\xE0\x9F\xBF"sv,
     U"___"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"OverlongFour",
     "\xF0\x80\x80\xAF"sv,
     U"____"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"OverlongFourHighest",
     "\xF0\x8F\xBF\xBF"sv,
     U"____"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"LastBeforeSurrogates",
     "\xED\x9F\xBF"sv,
     U"\xD7FF"sv,
     true,
     u"\xD7FF"sv,
     false,
     {2, true},
     "\xED\x9F\xBF"sv},
    {"FirstSurrogate",
     "\xED\xA0\x80"sv,
     U"___"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"LastSurrogate",
     "\xED\xBF\xBF"sv,
     U"___"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"LastOfUcs2",
     "\xEF\xBF\xBF"sv,
     U"\xFFFF"sv,
     true,
     u"\xFFFF"sv,
     false,
     {2, true},
     "\xEF\xBF\xBF"sv},
    {"FirstBeyondUcs2",
     "\xF0\x90\x80\x80"sv,
     U"\U00010000"sv,
     true,
     u""sv,
     true,
     {0, true},
     "\xF0\x90\x80\x80"sv},
    {"LastCharacter",
     "\xF4\x8F\xBF\xBF"sv,
     U"\U0010FFFF"sv,
     true,
     u""sv,
     true,
     {0, true},
     "\xF4\x8F\xBF\xBF"sv},
    {"BeyondLastCharacter",
     "\xF4\x90\x80\x80"sv,
     U"____"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"LeadF5",
     "\xF5\x80\x80\x80"sv,
     U"____"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"LeadF7",
     "\xF7\xBF\xBF\xBF"sv,
     U"____"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"FiveBytes",
     "\xF8\x88\x80\x80\x80"sv,
     U"_____"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"LeadFE", "\xFE"sv, U"_"sv, false, u""sv, false, {0, false}, "\xEF\xBF\xBD"sv},
    {"LeadFF", "\xFF"sv, U"_"sv, false, u""sv, false, {0, false}, "\xEF\xBF\xBD"sv},
    {"CutShortTwo", "a\xC3"sv, U"a_"sv, false, u"a"sv, false, {2, true}, "a\xEF\xBF\xBD"sv},
    {"CutShortThree",
     "a\xE6\x97"sv,
     U"a__"sv,
     false,
     u"a"sv,
     false,
     {2, true},
     "a\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"CutShortFour",
     "a\xF0\x9F\x98"sv,
     U"a___"sv,
     false,
     u"a"sv,
     false,
     {2, true},
     "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"CutShortOverlong",
     "a\xE0\x80"sv,
     U"a__"sv,
     false,
     u"a"sv,
     false,
     {2, true},
     "a\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"CutShortSurrogate",
     "a\xED\xA0"sv,
     U"a__"sv,
     false,
     u"a"sv,
     false,
     {2, true},
     "a\xEF\xBF\xBD\xEF\xBF\xBD"sv},
    {"CutThenAscii",
     "\xE6\x97"
     "a"sv,
     U"__a"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xEF\xBF\xBD"
     "a"sv},
    {"LeadThenLead",
     "\xE6\xE6\x97\xA5"sv,
     U"_\x65E5"sv,
     false,
     u""sv,
     false,
     {0, false},
     "\xEF\xBF\xBD\xE6\x97\xA5"sv},
    {"LoneContinuation", "\x80"sv, U"_"sv, false, u""sv, false, {0, false}, "\xEF\xBF\xBD"sv},
    {"LastContinuation", "\xBF"sv, U"_"sv, false, u""sv, false, {0, false}, "\xEF\xBF\xBD"sv},
    {"ContinuationBetween",
     "a\x80"
     "b"sv,
     U"a_b"sv,
     false,
     u"a"sv,
     false,
     {2, false},
     "a\xEF\xBF\xBD"
     "b"sv},
    {"SemicolonAmongUtf8",
     "a;\xC3\xA9;"sv,
     U"a;\xE9;"sv,
     true,
     u"a\x00\xE9\x00"sv,
     false,
     {8, true},
     "a;\xC3\xA9;"sv},
    {"ForbiddenAmongUtf8",
     "\x01*/:?\x5C\x7F\xC3\xA9"sv,
     U"\x01*/:?\x5C\x7F\xE9"sv,
     true,
     u"_______\xE9"sv,
     false,
     {16, true},
     "\x01*/:?\x5C\x7F\xC3\xA9"sv},
    {"Latin1",
     "caf\xE9.txt"sv,
     U"caf_.txt"sv,
     false,
     u"caf"sv,
     false,
     {6, false},
     "caf\xEF\xBF\xBD.txt"sv},
    {"BeyondUcs2Middle",
     "a\xF0\x9F\x98\x80"
     "b"sv,
     U"a\U0001F600"
     "b"sv,
     true,
     u"a"sv,
     true,
     {2, true},
     "a\xF0\x9F\x98\x80"
     "b"sv},
};

class Utf8ReadersTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ReadersTest, ReadEachSequenceAsBefore) {
    const Utf8Case& row = GetParam();
    std::u32string decoded;
    EXPECT_EQ(image::decodeName(row.bytes, decoded), row.valid);
    EXPECT_EQ(decoded, row.decoded);
    std::u16string key;
    EXPECT_EQ(image::appendJolietKey(row.bytes, key), row.beyondUcs2);
    EXPECT_EQ(key, row.jolietKey);
    const image::JolietLength length = image::genisoimageJolietLength(row.bytes);
    EXPECT_EQ(length.bytes, row.jolietLength.bytes);
    EXPECT_EQ(length.convertible, row.jolietLength.convertible);
    EXPECT_EQ(shortenedPath(row.bytes, 200), row.shown);
}

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8ReadersTest, ::testing::ValuesIn(utf8Cases), CaseName());

// What follows the 103 characters a Joliet name keeps: genisoimage still reads the next
// character, and stops when it is not UTF-8 unless the end of the name cuts it short.
struct JolietTailCase {
    const char* name;
    std::string_view tail;
    image::JolietLength length;
};

const JolietTailCase jolietTailCases[] = {
    {"LimitThenNotUtf8", "\xFF"sv, {206, false}},
    {"LimitThenCutShort", "\xE6\x97"sv, {206, true}},
    {"LimitThenBeyond", "\xF0\x9F\x98\x80"sv, {206, true}},
    {"LimitThenLoneContinuation",
     "\x80"
     "a"sv,
     {206, false}},
    {"LimitThenValid", "\xC3\xA9"sv, {206, true}},
    {"LimitThenSurrogate", "\xED\xA0\x80"sv, {206, false}},
};

class JolietTailTest : public ::testing::TestWithParam<JolietTailCase> {};

TEST_P(JolietTailTest, StopsAfterTheKeptCharactersAsBefore) {
    const JolietTailCase& row = GetParam();
    std::string name;
    for (std::size_t i = 0; i < image::genisoimageJolietLimit; ++i) {
        name += "\xC3\xA9";
    }
    name += row.tail;
    const image::JolietLength length = image::genisoimageJolietLength(name);
    EXPECT_EQ(length.bytes, row.length.bytes);
    EXPECT_EQ(length.convertible, row.length.convertible);
}

INSTANTIATE_TEST_SUITE_P(Tails, JolietTailTest, ::testing::ValuesIn(jolietTailCases), CaseName());

// UTF-8 as Unicode defines it, by the bits of each byte: the shortest form of a value up to
// U+10FFFF that is no surrogate.
image::Utf8Character referenceUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC0 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF8 ? 4
                                             : 0;
    if (length == 0 || length > text.size()) {
        return {};
    }
    char32_t value = length == 1 ? lead : lead & (0x7FU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0U) != 0x80U) {
            return {};
        }
        value = value << 6U | (next & 0x3FU);
    }
    const std::size_t shortest = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
    if (shortest != length || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {};
    }
    return {value, length};
}

// Every first and second byte, with third and fourth bytes about the edges of the
// continuation bytes, as the whole text.
TEST(Utf8Test, ReadsWhatUnicodeDefines) {
    constexpr std::array<unsigned char, 6> laterBytes{0x00, 0x41, 0x7F, 0x80, 0xBF, 0xC0};
    int valid = 0;
    for (unsigned lead = 0; lead < 256; ++lead) {
        for (unsigned second = 0; second < 256; ++second) {
            for (const unsigned char third : laterBytes) {
                for (const unsigned char fourth : laterBytes) {
                    const std::array<char, 4> bytes{
                        static_cast<char>(lead), static_cast<char>(second),
                        static_cast<char>(third), static_cast<char>(fourth)};
                    for (std::size_t size = 1; size <= bytes.size(); ++size) {
                        const std::string_view text(bytes.data(), size);
                        const image::Utf8Character read = image::readUtf8(text, 0);
                        const image::Utf8Character reference = referenceUtf8(text);
                        ASSERT_EQ(read.length, reference.length)
                            << lead << " " << second << " " << size;
                        ASSERT_EQ(read.value, reference.value)
                            << lead << " " << second << " " << size;
                        valid += read.valid() ? 1 : 0;
                    }
                }
            }
        }
    }
    EXPECT_GT(valid, 0);
}

// A character the end of the text cuts short, read from within a longer text.
TEST(Utf8Test, TellsACharacterCutShortByTheEnd) {
    const std::string_view text = "a\xF0\x9F\x98"sv;
    EXPECT_TRUE(image::readUtf8(text, 1).cutShortByTheEnd);
    EXPECT_FALSE(image::readUtf8(text, 2).cutShortByTheEnd); // a continuation byte begins none
    EXPECT_FALSE(image::readUtf8("a\xF0\x9F"
                                 "b"sv,
                                 1)
                     .cutShortByTheEnd);
    EXPECT_FALSE(image::readUtf8("\xC0"sv, 0).cutShortByTheEnd);
    EXPECT_EQ(image::readUtf8("a\xE6\x97\xA5"sv, 1).value, U'\x65E5');
}

} // namespace
} // namespace brimline
