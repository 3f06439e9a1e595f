/*
 * Checks firstLocalFile, which scans a dropped URI list and returns the decoded path of the first
 * line naming a local file, or nothing. Lines may end in CR, LF or both; blank lines, comment
 * lines and other schemes are skipped. The host must be empty, localhost or the given own name in
 * any case, and carry no port. Percent escapes decode to raw bytes and malformed ones stay
 * literal. A NUL makes its line name nothing while later lines are still tried.
 */
#include "core/UriList.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace brimline {
namespace {

using namespace std::string_view_literals;
using testkit::PrintTo;

struct DropSpelling {
    const char* name;
    std::string_view uriList;
    std::optional<std::string> path; // absent: the drop names no local file
    // Matched without regard to case; an empty name matches no host.
    std::string_view hostName = "brimhost";
};

class DroppedUriList : public ::testing::TestWithParam<DropSpelling> {};

TEST_P(DroppedUriList, YieldsTheFirstLocalPathAsItsBytes) {
    const DropSpelling& row = GetParam();
    // Compares optionals, so an absent path must come back as nullopt, not as an empty string.
    EXPECT_EQ(firstLocalFile(row.uriList, row.hostName), row.path);
}

// Four slashes leave an empty host and the path //server/share. With an empty own name, brimhost
// counts as another host. %4 at the end and %do are not escapes, so they stay as written. The raw
// NUL case uses an sv literal so the NUL stays inside the view instead of ending the text. Query
// and fragment are cut from the path.
INSTANTIATE_TEST_SUITE_P(
    Spellings, DroppedUriList,
    ::testing::Values(
        // How file managers write one folder, and the line endings seen in the wild.
        DropSpelling{"emptyHostCrLf", "file:///home/ann/Photos\r\n", "/home/ann/Photos"},
        DropSpelling{"noLineBreak", "file:///home/ann/Photos", "/home/ann/Photos"},
        DropSpelling{"lfOnly", "file:///home/ann/Photos\n", "/home/ann/Photos"},
        DropSpelling{"crOnlyBetweenLines", "http://a/\rfile:///b\r", "/b"},
        DropSpelling{"trailingSlashKept", "file:///media/usb/\r\n", "/media/usb/"},
        DropSpelling{"oneSlash", "file:/home/ann\r\n", "/home/ann"},
        DropSpelling{"schemeInCapitals", "FILE:///home/ann", "/home/ann"},
        DropSpelling{"fourSlashes", "file:////server/share", "//server/share"},
        // The host part.
        DropSpelling{"localhost", "file://localhost/home/ann/Photos", "/home/ann/Photos"},
        DropSpelling{"localhostInCapitals", "file://LocalHost/home/ann", "/home/ann"},
        DropSpelling{"ownHostName", "file://BrimHost/home/ann", "/home/ann"},
        DropSpelling{"otherHost", "file://otherhost/home/ann", std::nullopt},
        DropSpelling{"otherHostWithoutOwnName", "file://brimhost/home/ann", std::nullopt, ""},
        DropSpelling{"hostWithPort", "file://localhost:80/home/ann", std::nullopt},
        DropSpelling{"otherHostThenLocal", "file://otherhost/a\r\nfile:///b\r\n", "/b"},
        DropSpelling{"hostWithoutPath", "file://localhost", std::nullopt},
        DropSpelling{"nothingAfterSlashes", "file://", std::nullopt},
        // Percent-encoded bytes.
        DropSpelling{"encodedJapanese", "file:///home/ann/%E5%86%99%E7%9C%9F", "/home/ann/写真"},
        DropSpelling{"encodedLowerCaseHex", "file:///caf%c3%a9", "/caf\xc3\xa9"},
        DropSpelling{"encodedSpace", "file:///My%20Photos", "/My Photos"},
        DropSpelling{"literalSpace", "file:///My Photos", "/My Photos"},
        DropSpelling{"encodedNonUtf8", "file:///old/%FF%FE", "/old/\xff\xfe"},
        DropSpelling{"encodedHashAndQuestion", "file:///a%23b%3Fc", "/a#b?c"},
        DropSpelling{"lonePercent", "file:///100%done", "/100%done"},
        DropSpelling{"percentAtEnd", "file:///a%4", "/a%4"},
        DropSpelling{"encodedNul", "file:///a%00b", std::nullopt},
        DropSpelling{"encodedNulThenLocal", "file:///a%00b\r\nfile:///c", "/c"},
        DropSpelling{"rawNul", "file:///a\0b\r\n"sv, std::nullopt},
        // What is not part of the path, and lines that name nothing.
        DropSpelling{"queryAndFragment", "file:///a/b?x=1#top", "/a/b"},
        DropSpelling{"commentFirst", "# from a file manager\r\nfile:///a\r\n", "/a"},
        DropSpelling{"blanksAroundLine", "  \t file:///a \t\r\n", "/a"},
        DropSpelling{"blankLinesFirst", "\r\n\r\n\nfile:///a", "/a"},
        DropSpelling{"webPageThenFolder", "https://example.com/\r\nfile:///a\r\n", "/a"},
        DropSpelling{"webPageOnly", "https://example.com/page\r\n", std::nullopt},
        DropSpelling{"relativePath", "file:home/ann", std::nullopt},
        DropSpelling{"plainPath", "/home/ann\r\n", std::nullopt},
        DropSpelling{"empty", "", std::nullopt},
        DropSpelling{"onlyLineBreaks", "\r\n\r\n", std::nullopt}),
    testkit::CaseName());

} // namespace
} // namespace brimline
