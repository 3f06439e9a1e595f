#pragma once

#include "core/image/ImageFolder.h"

#include <cstdint>

namespace brimline::image {

// Adds up the image genisoimage writes with the arguments K3b passes by default, folder by folder
// (GenisoimageFolder) and file by file, and tells its size in sectors: the system area, the
// volume descriptors and the block after them, both path tables, both directory trees with their
// continuation areas, the Rock Ridge extension record, the file data and the padding after it.
class GenisoimageTally {
public:
    void addFolder(const FolderSectors& folder);
    // The data of one file. K3b asks genisoimage not to look for hard links, so a file met again
    // through another link is written, and added, again.
    void addFileData(std::uint64_t bytes);
    void add(const GenisoimageTally& other);

    [[nodiscard]] std::uint64_t sectors() const;
    // Whether a file of 4 GiB less one byte or more was added: genisoimage refuses it unless told
    // that its size may be recorded wrongly, which K3b does only for UDF.
    [[nodiscard]] bool holdsTooLargeFile() const { return m_tooLargeFile; }

private:
    FolderSectors m_folders;
    std::uint64_t m_dataSectors = 0;
    bool m_tooLargeFile = false;
};

} // namespace brimline::image
