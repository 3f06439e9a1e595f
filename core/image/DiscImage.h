#pragma once

#include "core/image/Writers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brimline::image {

// What the writer changes on the disc without asking.
enum class FindingKind : std::uint8_t {
    merged,          // top-level folders of one name, made one folder
    jolietShortened, // names cut short in the Joliet tree
    jolietRenamed,   // Joliet names given a number because cut names clashed
    jolietLeftOut,   // files and folders whose path is too long for the Joliet tree
    notUtf8,         // names with bytes that are not UTF-8
    // What a writer that picks what of the folders it takes (SelectionRules) leaves out or
    // replaces:
    hiddenLeftOut,     // files and folders whose names begin with a dot, with all below them
    brokenLinkLeftOut, // symbolic links that lead nowhere
    linkReplaced,      // symbolic links replaced by the file or folder they lead to
    linkLoopLeftOut,   // links to a folder that holds the watched folder or lies inside it
    deepLeftOut,       // folders too deep, with all below them
    jolietQuestion,    // names longer than 64 bytes, which make it ask whether to write Joliet
};

inline constexpr std::array<FindingKind, 11> findingKinds{FindingKind::merged,
                                                          FindingKind::jolietShortened,
                                                          FindingKind::jolietRenamed,
                                                          FindingKind::jolietLeftOut,
                                                          FindingKind::notUtf8,
                                                          FindingKind::hiddenLeftOut,
                                                          FindingKind::brokenLinkLeftOut,
                                                          FindingKind::linkReplaced,
                                                          FindingKind::linkLoopLeftOut,
                                                          FindingKind::deepLeftOut,
                                                          FindingKind::jolietQuestion};

// Whether a kind of change is one of what a writer that picks what it takes does.
[[nodiscard]] constexpr bool isSelection(FindingKind kind) {
    return kind >= FindingKind::hiddenLeftOut;
}

// One kind of change: how often the writer makes it, and the path on the disc where it makes it
// first.
struct Finding {
    std::uint64_t count = 0;
    std::string firstPath;

    // `count` more; `path` is where one of them happens.
    void add(std::uint64_t more, std::string_view path);

    friend bool operator==(const Finding&, const Finding&) = default;
};

// Whether one path on the disc comes before another in the order the writer lays the disc out:
// folder by folder, the names of each folder in the order of their bytes.
[[nodiscard]] bool comesFirstOnDisc(std::string_view path, std::string_view other);

// The changes of every kind that a disc image holds.
class Findings {
public:
    // `count` more of a kind; `path` is where one of them happens.
    void add(FindingKind kind, std::uint64_t count, std::string_view path);
    void add(const Findings& other);

    [[nodiscard]] const Finding& operator[](FindingKind kind) const {
        return m_findings[static_cast<std::size_t>(kind)];
    }
    [[nodiscard]] bool any() const;

    friend bool operator==(const Findings&, const Findings&) = default;

private:
    std::array<Finding, findingKinds.size()> m_findings;
};

// The disc image that the watched folders make, as one value: its size, whether it holds a file
// too large to be written, and what the writer changes.
struct DiscImage {
    std::uint64_t sectors = 0;
    // A directory record of ISO 9660 tells a file's size in 32 bits: the writer refuses a file of
    // 4 GiB or more and writes no image at all.
    bool tooLargeFile = false;
    // Where the writer stops without writing an image, and why. Empty, and `none`, when it
    // writes one.
    std::string writerStops;
    StopKind stopKind = StopKind::none;
    Findings findings;
    // The watched folders the writer refuses to add because one added before has their name:
    // their paths on this machine, in the order they were measured.
    std::vector<std::string> refusedFolders;
    // genisoimage: folders that a watched folder holds where an earlier one of the same name holds
    // a file, link or special file of their name. It keeps that entry's record, writes the folder
    // with all below it beside, unlisted in the path tables, and writes path tables that do not
    // match the folders it lists: the image it writes is damaged.
    Finding pathTablesMismatch;
    // Brasero: the bytes of the checksum file it adds at the root (SelectionRules::
    // addsChecksumFile), and how many regular files it lists.
    std::uint64_t checksumFileBytes = 0;
    std::uint64_t checksummedFiles = 0;
    // K3b, its hidden files not added: the names beginning with a dot it met, which make it ask.
    std::uint64_t dottedNames = 0;

    friend bool operator==(const DiscImage&, const DiscImage&) = default;
};

// The image of the same folders as each writer writes it, by the writer's place in the table.
using DiscImages = std::array<DiscImage, writerCount>;

// An image of that size that the writer writes, or refuses for a file too large for it, with
// no changes found: a value to start from.
[[nodiscard]] inline DiscImage discImageOf(std::uint64_t sectors, bool tooLargeFile = false) {
    DiscImage image;
    image.sectors = sectors;
    image.tooLargeFile = tooLargeFile;
    return image;
}

} // namespace brimline::image
