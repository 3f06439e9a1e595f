#pragma once

#include "core/walk/WalkCalls.h"
#include "core/walk/WalkProgress.h"

#include <cstddef>
#include <string_view>

#ifndef _WIN32
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace brimline::walk {

// Where the listings of this thread count their calls, when a walk that this thread serves is
// watched for progress outside its workers (reading watched folders of one name again, or folders
// a link leads to): each entry listed counts. The workers count in their own listing.
inline thread_local WalkProgress::Counter* listingProgress = nullptr;

// Sets listingProgress for as long as it lives.
class CountListings {
public:
    explicit CountListings(WalkProgress::Counter& counter) : m_before(listingProgress) {
        listingProgress = &counter;
    }
    ~CountListings() { listingProgress = m_before; }
    CountListings(const CountListings&) = delete;
    CountListings& operator=(const CountListings&) = delete;

private:
    WalkProgress::Counter* m_before;
};

[[nodiscard]] inline bool isDotOrDotDot(std::string_view name) {
    return name == "." || name == "..";
}

#ifndef _WIN32

// Lists an open folder once, run by run, into `buffer`, and tells `visitor` each entry but "."
// and "..": folder(name), file(name, status), link(folder, name), other(name, device). Only
// entries whose type the listing leaves open are examined; an entry gone meanwhile is skipped.
// After each run, endOfRun(entries) says whether to go on. Each run is listed after the one
// before, so that the names of a folder stay where they were listed, until the room left is too
// small for a run worth the call: namesMove() comes first, then the buffer is used again.
template <class Visitor>
void listFolder(int folder, char* buffer, std::size_t capacity, Visitor& visitor) {
    std::size_t listed = 0;
    while (const EntryRun run = readEntries(folder, buffer + listed, capacity - listed)) {
        std::size_t entries = 0;
        for (const dirent64& entry : run) {
            ++entries;
            if (listingProgress != nullptr) {
                listingProgress->count();
            }
            const std::string_view name = nameOf(entry);
            if (isDotOrDotDot(name)) {
                continue;
            }
            switch (entry.d_type) {
            case DT_DIR:
                visitor.folder(name);
                break;
            case DT_REG:
            case DT_UNKNOWN: { // the file system does not tell the type in its listing
                struct stat status {};
                if (!examineEntry(folder, name.data(), status)) {
                    break;
                }
                if (S_ISREG(status.st_mode)) {
                    visitor.file(name, status);
                } else if (S_ISDIR(status.st_mode)) {
                    visitor.folder(name);
                } else if (S_ISLNK(status.st_mode)) {
                    visitor.link(folder, name);
                } else {
                    visitor.other(name, S_ISBLK(status.st_mode) || S_ISCHR(status.st_mode));
                }
                break;
            }
            case DT_LNK:
                visitor.link(folder, name);
                break;
            default:
                visitor.other(name, entry.d_type == DT_BLK || entry.d_type == DT_CHR);
                break;
            }
        }
        if (!visitor.endOfRun(entries)) {
            return;
        }
        listed += run.length();
        if (capacity - listed < capacity / 4) {
            visitor.namesMove();
            listed = 0;
        }
    }
}

#else

// Lists an open folder once, run by run, and tells `visitor` each entry but "." and "..", as the
// Linux listing does, from what the listing itself gives: no call is made for any entry. A run's
// records fill the first part of the buffer and their names, in UTF-8, the rest; each run's names
// follow the ones before while the room left holds them (three bytes of UTF-8 for each two of a
// record, which is at least 104 bytes of its own with the name's), else namesMove() comes first.
template <class Visitor>
void listFolder(FolderHandle folder, char* buffer, std::size_t capacity, Visitor& visitor) {
    const std::size_t recordBytes = capacity * 2 / 5 / 8 * 8;
    char* const names = buffer + recordBytes;
    const std::size_t namesCapacity = capacity - recordBytes;
    std::size_t namesUsed = 0;
    while (const RecordRun run = readRecords(folder, buffer, recordBytes)) {
        if (namesCapacity - namesUsed < recordBytes / 2 * 3) {
            visitor.namesMove();
            namesUsed = 0;
        }
        std::size_t entries = 0;
        for (const DirectoryRecord& record : run) {
            ++entries;
            if (listingProgress != nullptr) {
                listingProgress->count();
            }
            char* const at = names + namesUsed;
            const std::string_view name(at, utf8NameOf(record, at));
            if (isDotOrDotDot(name)) {
                continue;
            }
            namesUsed += name.size() + 1;
            switch (kindOf(record)) {
            case RecordKind::folder:
                visitor.folder(name);
                break;
            case RecordKind::file: {
                FileStatus status;
                status.st_size = record.endOfFile;
                status.st_ino = static_cast<InodeNumber>(record.fileId);
                visitor.file(name, status);
                break;
            }
            case RecordKind::link:
                visitor.link(folder, name);
                break;
            case RecordKind::device:
                visitor.other(name, true);
                break;
            }
        }
        if (!visitor.endOfRun(entries)) {
            return;
        }
    }
}

#endif

} // namespace brimline::walk
