#pragma once

#include "core/image/ImageFolder.h"

#include <cstdint>

namespace brimline::image {

// Adds up the parts of a disc image as the folders of a walk are laid out, and tells the image's
// size in sectors: the system area and volume descriptors, both directory trees with their path
// tables, the file data, and the padding written after the data.
class DiscImageTally {
public:
    void addFolder(const FolderSectors& folder);
    // The data of one file; a file met again through another hard link is added only once.
    void addFileData(std::uint64_t bytes);
    void add(const DiscImageTally& other);
    // The folders of another tally, without its data.
    void addFolders(const DiscImageTally& other);

    [[nodiscard]] std::uint64_t sectors() const;
    // Whether a file of 4 GiB or more was added: a directory record of ISO 9660 tells a file's
    // size in 32 bits, so the writer refuses such a file and writes no image at all.
    [[nodiscard]] bool holdsTooLargeFile() const { return m_tooLargeFile; }

private:
    FolderSectors m_folders;
    std::uint64_t m_dataSectors = 0;
    bool m_tooLargeFile = false;
};

} // namespace brimline::image
