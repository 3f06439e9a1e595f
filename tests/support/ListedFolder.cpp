/*
 * Lists one folder for the tests without following links. Each entry is examined with lstat and
 * classified into an image::EntryKind. For a link, the code also reads its target text, whether it
 * resolves, and its own times and link count. linkStatusOrNull hands that status on only for links
 * whose target length genisoimageMayLookAstray flags.
 */
#include "tests/support/ListedFolder.h"

#include "core/image/GenisoimageLinks.h"

#include <array>
#include <dirent.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace brimline::testkit {

namespace {

image::EntryKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return image::EntryKind::file;
    }
    if (S_ISDIR(mode)) {
        return image::EntryKind::folder;
    }
    if (S_ISLNK(mode)) {
        return image::EntryKind::link;
    }
    // Block and character devices count as devices; fifos, sockets and any other kind fall to
    // special.
    return S_ISBLK(mode) || S_ISCHR(mode) ? image::EntryKind::device : image::EntryKind::special;
}

} // namespace

const image::LinkStatus* ListedEntry::linkStatusOrNull() const {
    return kind == image::EntryKind::link && image::genisoimageMayLookAstray(target.size())
               ? &linkStatus
               : nullptr;
}

std::vector<ListedEntry> listFolder(const std::string& path) {
    // The unique_ptr closes the listing on every way out, the throws below included.
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
    if (!folder) {
        throw std::runtime_error("cannot list " + path);
    }
    std::vector<ListedEntry> listed;
    while (const dirent* entry = ::readdir(folder.get())) {
        ListedEntry item;
        item.name = entry->d_name;
        if (item.name == "." || item.name == "..") {
            continue;
        }
        const std::string full = path + "/" + item.name;
        if (::lstat(full.c_str(), &item.status) != 0) {
            throw std::runtime_error("cannot examine " + full);
        }
        item.kind = kindOf(item.status.st_mode);
        if (item.kind == image::EntryKind::link) {
            std::array<char, 4096> target{};
            // readlink writes no terminating null and returns -1 on failure; clamping to 0 turns a
            // failed read into an empty target.
            const ssize_t length = ::readlink(full.c_str(), target.data(), target.size());
            item.target.assign(target.data(),
                               static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
            struct stat followed {};
            // stat follows the link, so it fails when nothing exists at the target.
            item.leadsNowhere = ::stat(full.c_str(), &followed) != 0;
            struct stat own {};
            // If this lstat fails, linkStatus stays all zero.
            if (::lstat(full.c_str(), &own) == 0) {
                item.linkStatus = {own.st_mtim.tv_sec, own.st_atim.tv_sec, own.st_ctim.tv_sec,
                                   static_cast<std::uint64_t>(own.st_nlink)};
            }
        }
        listed.push_back(std::move(item));
    }
    return listed;
}

} // namespace brimline::testkit
