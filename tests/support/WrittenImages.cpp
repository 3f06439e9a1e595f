#include "tests/support/WrittenImages.h"

#include "tests/support/IsoImage.h"
#include "tests/support/Libisofs.h"
#include "tests/support/Repeated.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string_view>

namespace brimline::testkit {

namespace {

using image::Finding;
using image::FindingKind;

using Expected = std::map<FindingKind, std::vector<std::string>>; // the paths of each kind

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

const FindingsRow oneFolderRows[] = {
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
};

} // namespace

std::span<const FindingsRow> oneFolderFindingsRows() {
    return oneFolderRows;
}

image::Finding findingOf(std::vector<std::string> paths) {
    image::Finding finding;
    finding.count = paths.size();
    if (!paths.empty()) {
        finding.firstPath = *std::min_element(paths.begin(), paths.end(), image::comesFirstOnDisc);
    }
    return finding;
}

WrittenImages::WrittenImages(const TopFolders& top) {
    const std::string imageFile = m_files.path("disc.iso");
    m_xorriso = xorrisoWrite(top, imageFile);
    Expected expected;
    // Xfburn refuses a folder whose name one added before it has; xorriso joins them.
    std::map<std::string, std::set<std::string>> byName;
    for (std::size_t index = 0; index < top.size(); ++index) {
        byName[top[index].first].insert(top[index].second);
        if (std::any_of(top.begin(), top.begin() + static_cast<long>(index),
                        [&](const auto& earlier) { return earlier.first == top[index].first; })) {
            m_refusedByXfburn.push_back(top[index].second);
        }
    }
    for (const auto& [name, sharing] : byName) {
        if (sharing.size() > 1) {
            expected[FindingKind::merged].assign(sharing.size(), '/' + name);
        }
    }
    if (m_xorriso.written) {
        m_xorrisoBytes = std::filesystem::file_size(imageFile);
        readTheImage(imageFile, m_xorriso.messages, expected);
    }
    for (const FindingKind kind : image::findingKinds) {
        m_findings.push_back(findingOf(expected[kind]));
    }
    m_libisofsSectors = libisofsSectors(top);
    const std::string k3bImageFile = m_files.path("k3b.iso");
    m_genisoimage = genisoimageWrite(top, k3bImageFile);
    if (m_genisoimage.written) {
        m_genisoimageBytes = std::filesystem::file_size(k3bImageFile);
    }
}

void WrittenImages::expectTheSame(const image::DiscImages& images,
                                  const image::Finding& pathTablesMismatch,
                                  const std::string& where) const {
    const auto of = [&](image::Writer writer) -> const image::DiscImage& {
        return images[image::placeOf(writer)];
    };
    const image::DiscImage& disc = of(image::Writer::xorriso);
    EXPECT_EQ(disc.writerStops.empty(), m_xorriso.written) << where << disc.writerStops;
    if (m_xorriso.written) {
        EXPECT_EQ(disc.sectors * 2048, m_xorrisoBytes) << where;
    }
    const image::DiscImage& xfburn = of(image::Writer::libisofs);
    EXPECT_EQ(xfburn.sectors, m_libisofsSectors) << where;
    EXPECT_EQ(xfburn.stopKind, image::StopKind::none) << where;
    EXPECT_EQ(xfburn.refusedFolders, m_refusedByXfburn) << where;
    const image::DiscImage& k3b = of(image::Writer::genisoimage);
    EXPECT_EQ(k3b.writerStops.empty(), m_genisoimage.written) << where << k3b.writerStops;
    if (m_genisoimage.written) {
        EXPECT_EQ(k3b.sectors * 2048, m_genisoimageBytes) << where;
    }
    EXPECT_EQ(k3b.pathTablesMismatch, pathTablesMismatch)
        << where << ": path tables that do not match";
    EXPECT_EQ(k3b.pathTablesMismatch.count != 0, m_genisoimage.pathTablesMismatch) << where;
    for (const FindingKind kind : image::findingKinds) {
        const Finding& finding = m_findings[static_cast<std::size_t>(kind)];
        EXPECT_EQ(disc.findings[kind].count, finding.count)
            << where << ", kind " << static_cast<int>(kind);
        EXPECT_EQ(disc.findings[kind].firstPath, finding.firstPath)
            << where << ", kind " << static_cast<int>(kind);
    }
}

} // namespace brimline::testkit
