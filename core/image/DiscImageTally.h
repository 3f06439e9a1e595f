#pragma once

#include "core/image/DiscImage.h"
#include "core/image/FolderLayout.h"
#include "core/image/GenisoimageTally.h"
#include "core/image/ImageFolder.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brimline::image {

// Adds up the parts of a disc image as the folders of a walk are laid out, and tells the image's
// size in sectors: the system area and volume descriptors, both directory trees with their path
// tables, the file data, and the padding written after the data. Gathers beside them what the
// writer changes in the names of those folders.
class DiscImageTally {
public:
    void addFolder(const WriterSectors& folder);
    // The data of one file; a file met again through another hard link is added only once.
    void addFileData(std::uint64_t bytes);
    // The data of a file of several hard links, met for the first time: the writers which are
    // libisofs underneath store it once (genisoimage's share is added where each link is met).
    void addSharedFileData(std::uint64_t bytes);
    // The data of a file that the writers which are libisofs underneath store elsewhere, as
    // they store the data of each file once: genisoimage, as K3b runs it, writes it again.
    void addRepeatedFileData(std::uint64_t bytes) { m_genisoimage.addFileData(bytes); }
    // Where the writer stops without writing an image, if it comes first on the disc.
    void addStop(Writer writer, std::string_view path);
    void addGenisoimageStop(std::string_view path) { addStop(Writer::genisoimage, path); }
    // Where genisoimage never finishes, if it comes first on the disc: whatever else it would
    // stop at, K3b then waits for ever.
    void addGenisoimageHang(std::string_view path);
    // A folder at `path` that genisoimage writes beside the record of an entry of its name, with
    // path tables that do not match (DiscImage::pathTablesMismatch).
    void addGenisoimageMismatch(std::string_view path) { m_pathTablesMismatch.add(1, path); }
    // The changes to the names of the folder at `path` on the disc, as its layout found them.
    // ... and where genisoimage or xorriso stops in it.
    void addFindings(std::string_view path, const FolderLayout& layout);
    void addFinding(FindingKind kind, std::uint64_t count, std::string_view path);
    void add(const DiscImageTally& other);
    // The folders of another tally and the changes to their names, without the data that the
    // writers which are libisofs underneath store once (genisoimage's comes along).
    void addFolders(const DiscImageTally& other);

    [[nodiscard]] std::uint64_t sectors(Writer writer = Writer::xorriso) const;
    // Whether a file of 4 GiB or more was added: a directory record of ISO 9660 tells a file's
    // size in 32 bits, so the writer refuses such a file and writes no image at all.
    [[nodiscard]] bool holdsTooLargeFile() const { return m_tooLargeFile; }
    [[nodiscard]] const Findings& findings() const { return m_findings; }
    // All of it as one value, as a writer writes it.
    [[nodiscard]] DiscImage image(Writer writer = Writer::xorriso) const;

private:
    WriterSectors m_folders;
    GenisoimageTally m_genisoimage;
    std::array<std::string, writers.size()> m_stops; // by the writer's place in `writers`
    std::string m_genisoimageHang;
    Finding m_pathTablesMismatch;
    std::uint64_t m_dataSectors = 0;
    bool m_tooLargeFile = false;
    Findings m_findings;
};

} // namespace brimline::image
