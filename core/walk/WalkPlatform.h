#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#ifndef _WIN32
#include <climits>
#include <sys/stat.h>
#include <sys/types.h>
#endif

// The words in which the walker's system calls differ between Linux and Windows. The calls
// themselves are declared once in WalkCalls.h and FolderListing.h; CMake builds one system's
// implementation of them (LinuxWalkCalls.cpp or WindowsWalkCalls.cpp), and the rest of the walk
// is the same on both.
namespace brimline::walk {

#ifdef _WIN32

// An open folder: a HANDLE opened for listing.
using FolderHandle = void*;
inline constexpr FolderHandle noFolder = nullptr;
// The volume's serial number and the file's id (its file index) on that volume.
using DeviceNumber = std::uint64_t;
using InodeNumber = std::uint64_t;
// What a folder's listing tells of a regular file, under the names of its Linux twin's fields.
struct FileStatus {
    std::int64_t st_size = 0;
    DeviceNumber st_dev = 0;
    InodeNumber st_ino = 0;
    std::uint32_t st_nlink = 1;
};
// The bytes of the longest name in UTF-8: 255 UTF-16 units of three bytes each.
inline constexpr std::size_t longestName = 255 * 3;
// What separates the components of a path a user gives.
inline constexpr std::string_view pathSeparators = "/\\";

#else

// An open folder: a file descriptor.
using FolderHandle = int;
inline constexpr FolderHandle noFolder = -1;
using DeviceNumber = dev_t;
using InodeNumber = ino_t;
using FileStatus = struct stat;
inline constexpr std::size_t longestName = NAME_MAX;
inline constexpr std::string_view pathSeparators = "/";

#endif

} // namespace brimline::walk
