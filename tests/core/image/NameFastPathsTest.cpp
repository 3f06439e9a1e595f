#include "core/image/NameFastPaths.h"

#include "core/image/ImageNames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace brimline {
namespace {

namespace fastpath = image::fastpath;

// A name's bytes as a failure shows them.
std::string shown(std::string_view name) {
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            constexpr std::string_view hex = "0123456789ABCDEF";
            out += "\\x";
            out += hex[byte >> 4U];
            out += hex[byte & 0xFU];
        }
    }
    return out;
}

// What mapPlainName gives, by its definition: whether every byte is plain, each byte's
// character when they are (they stand for nothing otherwise), and where the last dot is.
struct Mapped {
    std::string characters;
    bool plain = true;
    std::size_t lastDot = std::string_view::npos;

    friend bool operator==(const Mapped&, const Mapped&) = default;
};

void PrintTo(const Mapped& mapped, std::ostream* out) {
    *out << (mapped.plain ? "plain " : "not plain ") << shown(mapped.characters) << " dot at "
         << mapped.lastDot;
}

Mapped referenceMapping(std::string_view name) {
    Mapped mapped;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        const bool lower = c >= 'a' && c <= 'z';
        mapped.characters += kept ? c : lower ? static_cast<char>(c - 'a' + 'A') : '_';
        const bool plain = byte >= 0x20 && byte < 0x7F &&
                           std::string_view("*/:;?\\").find(c) == std::string_view::npos;
        mapped.plain = mapped.plain && plain;
    }
    mapped.lastDot = name.rfind('.');
    if (!mapped.plain) {
        mapped.characters.clear();
    }
    return mapped;
}

using MapFunction = bool (*)(std::string_view, std::span<char>, std::size_t&);

// Writes into exactly the name's size, so that a write past it shows under AddressSanitizer.
Mapped mappedBy(MapFunction map, std::string_view name) {
    std::vector<char> out(name.size());
    Mapped mapped;
    mapped.plain = map(name, out, mapped.lastDot);
    if (mapped.plain) {
        mapped.characters.assign(out.begin(), out.end());
    }
    return mapped;
}

// The twins of each fast path, and the function the program takes, on one name.
void expectTwinsAgree(std::string_view name) {
    const Mapped reference = referenceMapping(name);
    EXPECT_EQ(mappedBy(fastpath::mapPlainNamePortable, name), reference) << shown(name);
#if defined(__SSE2__)
    EXPECT_EQ(mappedBy(fastpath::mapPlainNameSse2, name), reference) << shown(name);
#endif
    EXPECT_EQ(mappedBy(image::mapPlainName, name), reference) << shown(name);
    const std::size_t lastDot = name.rfind('.');
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    for (const image::AsciiScan scan : {fastpath::scanAsciiPortable(name),
                                        fastpath::scanAsciiWords(name), image::scanAscii(name)}) {
        EXPECT_EQ(scan.ascii, ascii) << shown(name);
        EXPECT_EQ(scan.lastDot, lastDot) << shown(name);
    }
    EXPECT_EQ(fastpath::lastDotOfPortable(name), lastDot) << shown(name);
    EXPECT_EQ(fastpath::lastDotOfWords(name), lastDot) << shown(name);
    EXPECT_EQ(image::lastDotOf(name), lastDot) << shown(name);
}

// The twins of firstDifference against the first byte that differs, found one at a time.
void expectSameDifference(std::string_view name, std::string_view other) {
    std::size_t differ = 0;
    while (differ < name.size() && differ < other.size() && name[differ] == other[differ]) {
        ++differ;
    }
    EXPECT_EQ(fastpath::firstDifferencePortable(name, other), differ)
        << shown(name) << " " << shown(other);
    EXPECT_EQ(fastpath::firstDifferenceWords(name, other), differ)
        << shown(name) << " " << shown(other);
    EXPECT_EQ(image::firstDifference(name, other), differ) << shown(name) << " " << shown(other);
}

// Names about the edges of the words and blocks the fast paths read: every length to 80, a dot
// and each kind of byte at every place, bytes that are not ASCII and UTF-8.
std::vector<std::string> trickyNames() {
    constexpr std::string_view kinds = "a.Z9_ -~*/:;?\\\x01\x1F\x7F\x80\xC3\xE6\xFF";
    std::vector<std::string> names;
    for (std::size_t length = 0; length <= 80; ++length) {
        const std::string base(length, 'm');
        names.push_back(base);
        for (std::size_t at = 0; at < length; ++at) {
            for (const char kind : kinds) {
                std::string name = base;
                name[at] = kind;
                names.push_back(name);
            }
            std::string dots = base;
            dots[at] = '.';
            dots[length - 1 - at] = '.';
            names.push_back(dots);
        }
    }
    names.emplace_back("日本語のファイル名.txt");
    names.emplace_back("caf\xC3\xA9.tar.gz");
    names.emplace_back("\xF0\x9F\x98\x80.emoji");
    return names;
}

TEST(NameFastPathsTest, AgreeWithTheirTwinsOnTrickyNames) {
    for (const std::string& name : trickyNames()) {
        expectTwinsAgree(name);
    }
}

TEST(NameFastPathsTest, FindTheFirstDifferenceAsTheirTwins) {
    for (std::size_t length = 0; length <= 80; ++length) {
        const std::string name(length, 'd');
        expectSameDifference(name, name);
        expectSameDifference(name, name + "e");
        expectSameDifference(name + "e", name);
        for (std::size_t at = 0; at < length; ++at) {
            for (const char other : {'\0', 'c', 'e', '\x80', '\xFF'}) {
                std::string changed = name;
                changed[at] = other;
                expectSameDifference(name, changed);
                expectSameDifference(changed + "tail", name);
            }
        }
    }
}

// A seeded run of names of realistic and unlikely bytes alike.
TEST(NameFastPathsTest, AgreeWithTheirTwinsOnRandomNames) {
    constexpr std::string_view common =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        "._-. ~()";
    std::mt19937 random(20261214);
    std::uniform_int_distribution<std::size_t> lengths(0, 80);
    std::uniform_int_distribution<int> rare(0, 15);
    std::uniform_int_distribution<std::size_t> commonByte(0, common.size() - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::string previous;
    for (int count = 0; count < 5000; ++count) {
        std::string name(lengths(random), ' ');
        for (char& c : name) {
            c = rare(random) == 0 ? static_cast<char>(anyByte(random)) : common[commonByte(random)];
        }
        expectTwinsAgree(name);
        expectSameDifference(name, previous);
        expectSameDifference(name, name.substr(0, name.size() / 2) + previous);
        previous = name;
    }
}

// Two pages, the second unreadable: a name that ends where the first ends is read wholly by
// each fast path, and a byte read past it would stop the test.
class GuardedPage {
public:
    GuardedPage() : m_pageSize(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        void* pages = mmap(nullptr, 2 * m_pageSize, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) {
            throw std::runtime_error("mmap failed");
        }
        m_pages = static_cast<char*>(pages);
        if (mprotect(m_pages + m_pageSize, m_pageSize, PROT_NONE) != 0) {
            throw std::runtime_error("mprotect failed");
        }
    }
    ~GuardedPage() { munmap(m_pages, 2 * m_pageSize); }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;

    // `name` copied to end at the guard.
    std::string_view atTheEnd(std::string_view name) {
        char* const at = m_pages + m_pageSize - name.size();
        std::memcpy(at, name.data(), name.size());
        return {at, name.size()};
    }
    // Room for `size` bytes that ends at the guard.
    std::span<char> roomAtTheEnd(std::size_t size) { return {m_pages + m_pageSize - size, size}; }

private:
    std::size_t m_pageSize;
    char* m_pages = nullptr;
};

TEST(NameFastPathsTest, ReadNoFurtherThanANameThatEndsAPage) {
    GuardedPage names;
    GuardedPage mapped;
    for (const std::string& name : trickyNames()) {
        const std::string_view guarded = names.atTheEnd(name);
        expectTwinsAgree(guarded);
        expectSameDifference(guarded, guarded);
        expectSameDifference(guarded, name + "x");
        std::size_t lastDot = 0;
        // Written into room that ends where the name does: a write past it stops the test too.
        const bool plain = image::mapPlainName(guarded, mapped.roomAtTheEnd(name.size()), lastDot);
        EXPECT_EQ(plain, referenceMapping(name).plain) << shown(name);
#if defined(__SSE2__)
        EXPECT_EQ(fastpath::mapPlainNameSse2(guarded, mapped.roomAtTheEnd(name.size()), lastDot),
                  plain)
            << shown(name);
#endif
        EXPECT_EQ(
            fastpath::mapPlainNamePortable(guarded, mapped.roomAtTheEnd(name.size()), lastDot),
            plain)
            << shown(name);
    }
}

} // namespace
} // namespace brimline
