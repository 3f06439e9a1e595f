#pragma once

#include "tests/support/Xorriso.h"

#include <cstdint>

namespace brimline::testkit {

// What libisofs says a disc holding those folders takes, in sectors of 2048 bytes, written as the
// Xfburn burner asks for it: profile 0, ISO 9660 level 3, Rock Ridge, Joliet, deep paths
// allowed, and the folders added entry by entry as Xfburn adds them, which leaves out symbolic
// links that lead nowhere, fifos and sockets. The oracle of the libisofs estimate; Brimline
// never links libisofs.
[[nodiscard]] std::uint64_t libisofsSectors(const TopFolders& topFolders);

} // namespace brimline::testkit
