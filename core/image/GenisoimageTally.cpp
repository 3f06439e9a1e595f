#include "core/image/GenisoimageTally.h"

namespace brimline::image {

namespace {

// The system area, the primary and Joliet volume descriptors, the terminator and the empty block
// genisoimage writes where it once wrote its version.
constexpr std::uint64_t leadSectors = 16 + 3 + 1;
// The Rock Ridge extension record that the root's continuation points to.
constexpr std::uint64_t extensionRecordSectors = 1;
// 300 KiB written after the data, genisoimage's default.
constexpr std::uint64_t paddingSectors = 150;
// The path table entry of the root, in either tree.
constexpr std::uint64_t rootPathTableBytes = 10;

// genisoimage gives each copy of a path table an even number of sectors.
std::uint64_t pathTableSectors(std::uint64_t bytes) {
    const std::uint64_t sectors = sectorsFor(bytes);
    return sectors + sectors % 2;
}

} // namespace

void GenisoimageTally::addFolder(const FolderSectors& folder) {
    m_folders += folder;
}

void GenisoimageTally::addFileData(std::uint64_t bytes) {
    constexpr std::uint64_t tooLargeFileBytes = 0xffffffffU;
    m_dataSectors += sectorsFor(bytes);
    m_tooLargeFile = m_tooLargeFile || bytes >= tooLargeFileBytes;
}

void GenisoimageTally::add(const GenisoimageTally& other) {
    addFolder(other.m_folders);
    m_dataSectors += other.m_dataSectors;
    m_tooLargeFile = m_tooLargeFile || other.m_tooLargeFile;
}

std::uint64_t GenisoimageTally::sectors() const {
    // Each tree has its path table twice, in either byte order.
    const std::uint64_t pathTables =
        2 * pathTableSectors(rootPathTableBytes + m_folders.isoPathTableBytes) +
        2 * pathTableSectors(rootPathTableBytes + m_folders.jolietPathTableBytes);
    return leadSectors + pathTables + m_folders.directorySectors + extensionRecordSectors +
           m_dataSectors + paddingSectors;
}

} // namespace brimline::image
