#pragma once

#include "core/image/DiscImage.h"
#include "core/image/Entry.h"
#include "core/image/WriterLayout.h"
#include "core/image/Writers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace brimline::image {

// Adds up the parts of a disc image as the folders of a walk are laid out, and tells the image's
// size in sectors as each writer of the table writes it: the system area and volume descriptors,
// both directory trees with their path tables, the file data, and the padding written after the
// data. Gathers beside them what the writers change in the names of those folders, and where
// they stop.
class DiscImageTally {
public:
    void addFolder(const WriterSectors& folder);
    // The data of a file of one link, for the writers that take every file; those that pick
    // what they take (SelectionRules::picks) count the files they keep with addKeptFiles.
    void addFileData(std::uint64_t bytes);
    // The regular files of the folder at `folder` that a writer which picks what it takes keeps,
    // if it keeps the folder: their data, and their lines in its checksum file.
    void addKeptFiles(const KeptFiles& files, const FolderPlace& folder);
    // The data of a file that such a writer stores once: one that a symbolic link leads to,
    // stored in the link's place, or one of several hard links that it keeps.
    void addLinkTargetData(std::uint64_t bytes);
    // The data of a file of several hard links, met for the first time: the writers that take
    // every file and store such data once add it (WriterRules::storesLinkedDataOnce).
    void addSharedFileData(std::uint64_t bytes);
    // The data of a file that the writers which store linked data once store elsewhere: the
    // others write it again.
    void addRepeatedFileData(std::uint64_t bytes);
    // Where a writer (by its place in the table) stops, and why: the first on the disc is kept,
    // but a writer that never finishes never reaches any other stop, and a clash of joined
    // watched folders comes before the folders are laid out.
    void addStop(std::size_t place, std::string_view path, StopKind kind);
    // The clashes met where watched folders of one name were joined, in the order met, each at
    // its path on the disc: each writer makes of them what its rules say (WriterRules::onClash);
    // of the clashes it stops at, the first met counts.
    void addClashes(std::span<const std::pair<Clash, std::string>> clashes);
    // The changes to the names of the folder at `path` on the disc, and where writers stop in it,
    // as the layouts found them.
    void addFindings(std::string_view path, const FolderLaidOut& folder);
    void addFinding(FindingKind kind, std::uint64_t count, std::string_view path);
    void add(const DiscImageTally& other);
    // What another tally holds for the writers that pick what they take alone: a copy that only
    // they make, of a folder a link leads to.
    void addPicked(const DiscImageTally& other);
    // What another tally holds for the writers that rename long names alone: a copy of a folder
    // that they failed to leave out, beside it under its new name. Its data is the folder's.
    void addRenamedCopy(const DiscImageTally& other);
    // The folders of another tally and the changes to their names, without the data that the
    // writers which store linked data once store elsewhere (the others' comes along).
    void addFolders(const DiscImageTally& other);

    [[nodiscard]] std::uint64_t sectors(Writer writer = Writer::xorriso) const;
    [[nodiscard]] const Findings& findings() const { return m_findings; }
    // All of it as one value, as a writer writes it.
    [[nodiscard]] DiscImage image(Writer writer = Writer::xorriso) const;

private:
    // What one writer's image holds.
    struct Part {
        FolderSectors folders;
        std::uint64_t dataSectors = 0;
        // A file too large for the writer's directory records (WriterRules::tooLargeFileBytes).
        bool tooLargeFile = false;
        std::string stop;
        StopKind stopKind = StopKind::none;
        Finding pathTablesMismatch;
        std::uint64_t checksumBytes = 0;
        std::uint64_t checksummed = 0;
    };

    void addData(std::size_t place, std::uint64_t bytes);
    void addFoldersOf(std::size_t place, const Part& other);

    std::array<Part, writerCount> m_parts; // by the writer's place in the table
    Findings m_findings;
};

} // namespace brimline::image
