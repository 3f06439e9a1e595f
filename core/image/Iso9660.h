#pragma once

#include <cstddef>
#include <cstdint>

// What every writer's layout shares of ISO 9660 (ECMA-119), its Rock Ridge fields (SUSP and
// RRIP) and Joliet: sizes of sectors, records and fields, and the two ways writers place a
// directory record in its sector.
namespace brimline::image {

inline constexpr std::uint64_t sectorBytes = 2048;

[[nodiscard]] constexpr std::uint64_t sectorsFor(std::uint64_t bytes) {
    return (bytes + sectorBytes - 1) / sectorBytes;
}

// Records and path table entries are padded to an even length.
[[nodiscard]] constexpr std::size_t even(std::size_t length) {
    return length + length % 2;
}

inline constexpr std::size_t recordHead = 33; // a directory record before its name
inline constexpr std::size_t dotRecord = 34;  // the records of "." and ".." before their fields
inline constexpr std::size_t longestRecord = 255;
// The deepest a folder lies below the root in an ISO 9660 tree that keeps to eight levels.
inline constexpr std::uint8_t deepestIsoDepth = 7;

// A path table entry of a folder whose name has `nameBytes` bytes.
[[nodiscard]] constexpr std::size_t pathTableEntry(std::size_t nameBytes) {
    return 8 + even(nameBytes);
}
// The path table entry of the root, in either tree.
inline constexpr std::uint64_t rootPathTableBytes = 10;

// Rock Ridge fields of a record's system use area.
inline constexpr std::size_t signatureField = 5;      // "RR": which fields follow (1.10)
inline constexpr std::size_t attributesField110 = 36; // POSIX attributes, Rock Ridge 1.10
inline constexpr std::size_t attributesField112 = 44; // the same with the file serial number
inline constexpr std::size_t timesField = 26;         // three time stamps
inline constexpr std::size_t deviceField = 20;        // device numbers
inline constexpr std::size_t nameFieldHead = 5;       // an alternate name, before the name
inline constexpr std::size_t linkFieldHead = 5;       // a link target, before its components
inline constexpr std::size_t componentHead = 2;       // one component of a link target
inline constexpr std::size_t continuationField = 28;  // where the fields go on
inline constexpr std::size_t sharingField = 7;        // the root's sharing protocol marker

// Adds a record to a directory's length as libisofs does: a record that would cross into the
// next sector starts that sector instead.
constexpr void placeRecordWithinSector(std::uint64_t& length, std::size_t record) {
    const std::uint64_t left = sectorBytes - length % sectorBytes;
    length += record > left ? left + record : record;
}

// Adds a record as genisoimage does: a record that would reach the end of this sector, even
// exactly, starts the next one.
constexpr void placeRecordShortOfSectorEnd(std::uint64_t& length, std::size_t record) {
    if (length % sectorBytes + record >= sectorBytes) {
        length = sectorsFor(length) * sectorBytes;
    }
    length += record;
}

} // namespace brimline::image
