/*
 * Checks the UTF-8 readers of the image code against fixed tables and against a reference decoder
 * built from the bit layout Unicode defines. A shared table of sequences is run through
 * decodeName, appendJolietKey and genisoimageJolietLength at once, so all three must agree on each
 * row. A second table appends chosen tails after a long run of two-byte characters to see where
 * genisoimageJolietLength stops. readUtf8 is then compared with referenceUtf8 over every first and
 * second byte, and its cutShortByTheEnd flag is checked on texts that end inside a character.
 */
#include "core/image/Utf8.h"

#include "core/image/GenisoimageNames.h"
#include "core/image/ImageNames.h"
#include "tests/support/CaseName.h"
#include "tests/support/Utf8Cases.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace brimline {
namespace {

using namespace std::string_view_literals;
using testkit::CaseName;
using testkit::PrintTo;
using testkit::Utf8Case;
using testkit::utf8Cases;

class Utf8ReadersTest : public ::testing::TestWithParam<Utf8Case> {};

// Each row carries its expected results for every reader, so a change to one reader that alters
// how a sequence is split or rejected fails here even when the others still agree.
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
    // Every filler character takes two bytes, so the expected 206 bytes in each row is exactly the
    // run before the tail; a larger count would mean the tail itself was taken.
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
    // The lead byte alone fixes the length: 0x80 to 0xBF is a continuation byte that begins
    // nothing, and 0xF8 and above begin no form, so both give length 0 and an invalid result.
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
    // The lead keeps only its payload bits: for length 2, 0x7F >> 2 is 0x1F, so lead 0xD0 gives
    // 0x10, and a following 0x90 makes (0x10 << 6) | 0x10 = 0x410.
    char32_t value = length == 1 ? lead : lead & (0x7FU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0U) != 0x80U) {
            return {};
        }
        value = value << 6U | (next & 0x3FU);
    }
    // This rejects overlong forms: lead 0xC0 with second byte 0x80 decodes to 0 in two bytes, but
    // 0 needs one byte, so the pair is invalid.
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
    // Roughly nine million reads, so ASSERT stops at the first mismatch rather than flooding the
    // output.
    for (unsigned lead = 0; lead < 256; ++lead) {
        for (unsigned second = 0; second < 256; ++second) {
            for (const unsigned char third : laterBytes) {
                for (const unsigned char fourth : laterBytes) {
                    const std::array<char, 4> bytes{
                        static_cast<char>(lead), static_cast<char>(second),
                        static_cast<char>(third), static_cast<char>(fourth)};
                    // Each prefix size is read too, so the same lead is checked both whole and cut
                    // short by the end of the text.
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
    // Guards against both decoders rejecting everything, which would still make every comparison
    // above pass.
    EXPECT_GT(valid, 0);
}

// A character the end of the text cuts short, read from within a longer text.
TEST(Utf8Test, TellsACharacterCutShortByTheEnd) {
    const std::string_view text = "a\xF0\x9F\x98"sv;
    // At offset 1 a four-byte lead is followed by only two continuation bytes before the text
    // ends.
    EXPECT_TRUE(image::readUtf8(text, 1).cutShortByTheEnd);
    EXPECT_FALSE(image::readUtf8(text, 2).cutShortByTheEnd); // a continuation byte begins none
    // Here the same lead is interrupted by an ASCII byte before the end, so the character is
    // broken rather than cut short.
    EXPECT_FALSE(image::readUtf8("a\xF0\x9F"
                                 "b"sv,
                                 1)
                     .cutShortByTheEnd);
    EXPECT_FALSE(image::readUtf8("\xC0"sv, 0).cutShortByTheEnd);
    // Reading at offset 1 checks that the offset is honoured and a full three-byte value is
    // assembled.
    EXPECT_EQ(image::readUtf8("a\xE6\x97\xA5"sv, 1).value, U'\x65E5');
}

} // namespace
} // namespace brimline
