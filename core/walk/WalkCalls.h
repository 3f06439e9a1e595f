#pragma once

#include "core/walk/WalkDescriptor.h"
#include "core/walk/WalkPlatform.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#endif

// The system calls of a folder walk, each retried when a signal interrupts it and each
// throwing WalkFailure when the tree cannot be read. "Gone" answers mean the entry disappeared
// after it was listed, which a walk skips: users move files while they collect them.
//
// Declared once for both systems; LinuxWalkCalls.cpp and WindowsWalkCalls.cpp implement them,
// and the listing of a folder (FolderListing.h) has one loop for each. Paths and names are
// UTF-8 on both: on Windows they are converted from and to UTF-16 at the call.
namespace brimline::walk {

// The measured folder itself, symbolic links on the way followed as for any path.
[[nodiscard]] WalkDescriptor openRootFolder(const std::string& path);

// A folder below an open one, never through a symbolic link (on Windows, a reparse point). Not
// open when the entry is gone or is no longer a folder. ".." names the folder's parent.
[[nodiscard]] WalkDescriptor openSubfolder(FolderHandle parent, const char* name);

// A second descriptor of an open folder, for another thread; not open when none is to spare.
[[nodiscard]] WalkDescriptor duplicateFolder(FolderHandle folder);

// How many folders the walk may hold open at once: half of what the process has free.
[[nodiscard]] std::size_t spareFolderHandles();

// The path with every link on the way followed, empty when it leads nowhere.
[[nodiscard]] std::string realPathOf(const std::string& path);

// The file systems that a walk of the folder reaches, known without a call into any of them:
// the one that holds the folder and every one mounted below it.
[[nodiscard]] std::vector<DeviceNumber> fileSystemsReached(const std::string& folder);

#ifndef _WIN32

// One run of raw directory entries as one read left them in a buffer, walked in order; each
// entry says how far on the next one starts.
class EntryRun {
public:
    class Iterator {
    public:
        explicit Iterator(const char* at) : m_at(at) {}
        [[nodiscard]] const dirent64& operator*() const {
            return *reinterpret_cast<const dirent64*>(m_at);
        }
        Iterator& operator++() {
            m_at += (**this).d_reclen;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const char* m_at;
    };

    EntryRun(const char* buffer, std::size_t length) : m_begin(buffer), m_end(buffer + length) {}

    // False at the end of the folder's entries.
    explicit operator bool() const { return m_begin != m_end; }
    [[nodiscard]] Iterator begin() const { return Iterator(m_begin); }
    [[nodiscard]] Iterator end() const { return Iterator(m_end); }
    // How many bytes of the buffer the run fills.
    [[nodiscard]] std::size_t length() const { return static_cast<std::size_t>(m_end - m_begin); }

private:
    const char* m_begin;
    const char* m_end;
};

// An entry's name, which ends in a zero byte after the view. The record's length bounds it:
// the kernel rounds a record up to eight bytes after the name and its zero, so all but the last
// eight bytes of the record's room are the name's, and only those are searched for its end.
[[nodiscard]] inline std::string_view nameOf(const dirent64& entry) {
    constexpr std::size_t nameAt = offsetof(dirent64, d_name);
    const std::size_t room = entry.d_reclen > nameAt ? entry.d_reclen - nameAt : 0;
    std::size_t length = room > 8 ? room - 8 : 0;
    while (length < room && entry.d_name[length] != '\0') {
        ++length;
    }
    return {entry.d_name, length};
}

// The next run of raw directory entries, read into the buffer; empty at the end or when the
// folder has been removed while it was listed.
[[nodiscard]] EntryRun readEntries(int folder, char* buffer, std::size_t capacity);

// The status of an entry without following a link; false when the entry is gone.
[[nodiscard]] bool examineEntry(int folder, const char* name, struct stat& status);

#else

// One entry of a folder's listing as NtQueryDirectoryFile writes it, the class of information
// that gives each entry's attributes, size and file id with its name
// (FILE_ID_BOTH_DIR_INFORMATION); each says how far on the next one starts.
struct DirectoryRecord {
    std::uint32_t nextEntryOffset;
    std::uint32_t fileIndex;
    std::int64_t creationTime;
    std::int64_t lastAccessTime;
    std::int64_t lastWriteTime;
    std::int64_t changeTime;
    std::int64_t endOfFile;
    std::int64_t allocationSize;
    std::uint32_t attributes;
    std::uint32_t nameBytes;
    std::uint32_t reparseTag; // of a reparse point; the size of extended attributes otherwise
    char shortNameLength;
    char16_t shortName[12];
    std::int64_t fileId;
    char16_t name[1];
};

// One run of records as one call left them in a buffer, walked in order.
class RecordRun {
public:
    class Iterator {
    public:
        explicit Iterator(const char* at) : m_at(at) {}
        [[nodiscard]] const DirectoryRecord& operator*() const {
            return *reinterpret_cast<const DirectoryRecord*>(m_at);
        }
        Iterator& operator++() {
            const std::uint32_t next = (**this).nextEntryOffset;
            m_at = next == 0 ? nullptr : m_at + next;
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const char* m_at;
    };

    RecordRun(const char* buffer, std::size_t length) : m_begin(length > 0 ? buffer : nullptr) {}

    // False at the end of the folder's entries.
    explicit operator bool() const { return m_begin != nullptr; }
    [[nodiscard]] Iterator begin() const { return Iterator(m_begin); }
    [[nodiscard]] static Iterator end() { return Iterator(nullptr); }

private:
    const char* m_begin;
};

// The next run of records, read into the buffer (aligned to eight bytes); empty at the end or
// when the folder has been removed while it was listed.
[[nodiscard]] RecordRun readRecords(FolderHandle folder, char* buffer, std::size_t capacity);

// What a record is, by its attributes: a reparse point that names another entry (a symbolic link,
// a junction) or does not tell its tag is a link, never followed.
enum class RecordKind { folder, file, link, device };
[[nodiscard]] RecordKind kindOf(const DirectoryRecord& record);

// Writes a record's name in UTF-8 at `out`, a zero byte after it, and returns its length: at most
// three bytes for each UTF-16 unit of the name. A lone surrogate is written as its own three
// bytes, which are not UTF-8, as Linux hands over a name that is not.
[[nodiscard]] std::size_t utf8NameOf(const DirectoryRecord& record, char* out);

#endif

// The target of a symbolic link below an open folder; empty when the entry is gone or is no
// longer a link.
[[nodiscard]] std::string readLink(FolderHandle folder, const char* name);

// Whether a symbolic link below an open folder leads nowhere: what it names does not exist, or
// cannot be reached.
[[nodiscard]] bool leadsNowhere(FolderHandle folder, const char* name);

// Which folder an open descriptor stands for, to recognise it when it is opened again.
struct FolderIdentity {
    DeviceNumber device = 0;
    InodeNumber inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};
[[nodiscard]] FolderIdentity identityOf(FolderHandle folder);

// The identity of an open folder, then of its parent and so on up to the root of the file
// system, or as far up as the parents can be opened.
[[nodiscard]] std::vector<FolderIdentity> lineageOf(FolderHandle folder);

} // namespace brimline::walk
