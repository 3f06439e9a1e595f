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
// Brasero estimate; Brimline never links libisofs. Computed in a child process: throws
// WriterCrashed where libisofs crashes on the tree, and where it is about to add a link whose
// target holds a name longer than 255 bytes through an uninitialised pointer (its exclusions are
// patterns, so a link that leads nowhere below a name with a backslash or a bracket is added).
[[nodiscard]] std::uint64_t braseroSectors(const TopFolders& topFolders);

// The same, its question on names longer than 64 bytes answered "Rename": each node of such a
// name grafted at its own path, the last name of every graft's path cut to 64 bytes as
// brasero_track_data_mangle_joliet_name cuts it, Joliet written. Throws std::runtime_error where
// the plugin finds no parent for a graft (one below a folder it renamed).
[[nodiscard]] std::uint64_t braseroRenamedSectors(const TopFolders& topFolders);

} // namespace brimline::testkit
