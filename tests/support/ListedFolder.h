#pragma once

#include "core/image/Entry.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace brimline::testkit {

// One entry of a folder as the tests' own walks see it: examined without following a link,
// with a link's target, whether it leads anywhere and its own status, read after its target.
struct ListedEntry {
    std::string name;
    image::EntryKind kind = image::EntryKind::special;
    std::string target;
    bool leadsNowhere = false;
    struct stat status {};
    image::LinkStatus linkStatus{};

    // The link's status for the layout, where the walker reads it.
    [[nodiscard]] const image::LinkStatus* linkStatusOrNull() const;
};

// The entries of a folder, "." and ".." left out, in the order the folder lists them.
[[nodiscard]] std::vector<ListedEntry> listFolder(const std::string& path);

} // namespace brimline::testkit
