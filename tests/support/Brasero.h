#pragma once

#include "tests/support/Xorriso.h"

#include <cstdint>

namespace brimline::testkit {

// What a disc holding those folders takes, in sectors of 2048 bytes, as Brasero writes it with its
// default settings through its libisofs plugin, its questions closed: the folders explored as its
// data project explores them (names beginning with a dot below a watched folder, links that lead
// nowhere, links to a folder holding the watched folder or inside it and folders six levels deep
// excluded; other links grafted as what they lead to), the checksum plugin's /.checksum.md5
// grafted at the root, then the grafts and exclusions handed to libisofs as the plugin hands
// them: ISO 9660 level 2 (3 with a file over 2 GiB), Rock Ridge, no Joliet. The oracle of the
// Brasero estimate; Brimline never links libisofs.
[[nodiscard]] std::uint64_t braseroSectors(const TopFolders& topFolders);

} // namespace brimline::testkit
