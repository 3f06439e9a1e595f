#pragma once

#include "core/walk/WalkCalls.h"
#include "core/walk/WalkProgress.h"

#include <cstddef>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>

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

} // namespace brimline::walk
