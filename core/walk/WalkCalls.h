#pragma once

#include "core/walk/WalkDescriptor.h"

#include <cstddef>
#include <dirent.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// The system calls of a folder walk, each retried when a signal interrupts it and each
// throwing WalkFailure when the tree cannot be read. "Gone" answers mean the entry disappeared
// after it was listed, which a walk skips: users move files while they collect them.
namespace brimline::walk {

// The measured folder itself, symbolic links on the way followed as for any path.
[[nodiscard]] WalkDescriptor openRootFolder(const std::string& path);

// A folder below an open one, never through a symbolic link. Not open when the entry is gone
// or is no longer a folder.
[[nodiscard]] WalkDescriptor openSubfolder(int parent, const char* name);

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

// The target of a symbolic link below an open folder; empty when the entry is gone or is no
// longer a link.
[[nodiscard]] std::string readLink(int folder, const char* name);

// Whether a symbolic link below an open folder leads nowhere: what it names does not exist, or
// cannot be reached.
[[nodiscard]] bool leadsNowhere(int folder, const char* name);

// Which folder an open descriptor stands for, to recognise it when it is opened again.
struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};
[[nodiscard]] FolderIdentity identityOf(int folder);

// The identity of an open folder, then of its parent and so on up to the root of the file
// system, or as far up as the parents can be opened.
[[nodiscard]] std::vector<FolderIdentity> lineageOf(int folder);

} // namespace brimline::walk
