#include "core/image/ShellPattern.h"

#include <clocale>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace brimline::image {
namespace {

// What libisofs gets from the C library for a path it was asked to leave out, in the UTF-8
// locale of a desktop session.
bool libraryMatchesItself(const std::string& path) {
    return ::fnmatch(path.c_str(), path.c_str(), FNM_PERIOD) == 0;
}

class ShellPatternTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr) << "no C.UTF-8 locale";
    }
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

TEST_F(ShellPatternTest, EqualsTheCLibraryOnNamesOfEveryKind) {
    const char* const paths[] = {
        "/w/plain name.txt",
        "/w/star*and?question",
        "/w/[Artist] Album [FLAC]", // a set that does not hold the bracket
        "/w/a[b",                   // unterminated: a bracket like any other
        "/w/sABK[nJRWE x -",        // unterminated, ending in a range without an end
        "/w/a[b[c",                 // unterminated, but the bracket matched inside it
        "/w/[]]",                   // a closing bracket first in the set
        "/w/[!]]x",                 // negated
        "/w/[^a]",                  // negated the other way
        "/w/x[[]y",                 // a set of one bracket: matches itself
        "/w/a\\b",                  // a backslash takes the next character as it is
        "/w/*\\b",                  // ... which the star before it may make up for
        "/w/trailing\\",
        "/w/[a-z]",
        "/w/[[]-]",
        "/w/[[:alpha:]]", // a class
        "/w/[[:nope:]]",  // an unknown class
        "/w/[[:Alpha:]]", // not a class name at all
        "/w/[[.a.]]",     // a collating symbol
        "/w/[[.ab.]]",
        "/w/[[=[=]]", // an equivalence class holding the bracket
        "/w/写真[2024]",
        "/w/写真[写]",
        "/w/写真[",
        "/w/caf\xe9[\xe9]", // not UTF-8: read as bytes
        "/w/[\xe9-\xff]",
    };
    for (const std::string path : paths) {
        EXPECT_EQ(matchesItselfAsPattern(path), libraryMatchesItself(path)) << path;
    }
}

// Paths made of the characters that matter to patterns, the letters they may meet and a few
// beyond ASCII, against the C library.
TEST_F(ShellPatternTest, EqualsTheCLibraryOnRandomPaths) {
    const std::string pieces[] = {"[", "]", "!", "^", "-", "\\", "*",  "?",  ":",         ".",
                                  "=", "a", "b", "z", "/", " ",  "日", "本", "[:alpha:]", "[.a.]"};
    std::mt19937 random(20261214);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 14);
    for (int round = 0; round < 50000; ++round) {
        std::string path = "/w/";
        for (int i = length(random); i > 0; --i) {
            path += pieces[piece(random)];
        }
        ASSERT_EQ(matchesItselfAsPattern(path), libraryMatchesItself(path)) << path;
    }
}

} // namespace
} // namespace brimline::image
