#pragma once

#include "tests/support/Xorriso.h"

#include <cstdint>
#include <string>

// libisofs' own types, declared as its header declares them.
struct Iso_Image;
struct iso_write_opts;

namespace brimline::testkit {

// What libisofs says a disc holding those folders takes, in sectors of 2048 bytes, written as the
// Xfburn burner asks for it: profile 0, ISO 9660 level 3, Rock Ridge, Joliet, deep paths
// allowed, and the folders added entry by entry as Xfburn adds them, which leaves out symbolic
// links that lead nowhere, fifos and sockets. The oracle of the libisofs estimate; Brimline
// never links libisofs.
[[nodiscard]] std::uint64_t libisofsSectors(const TopFolders& topFolders);

// The size in sectors of the image libisofs makes of `image` with these options, and Rock Ridge,
// Joliet when asked, deep paths when allowed.
[[nodiscard]] std::uint64_t imageSectors(Iso_Image* image, iso_write_opts* options, bool joliet,
                                         bool deepPaths);
// Starts libisofs once for the tests, its messages silenced.
void startLibisofs();
// Throws std::runtime_error, saying what failed, where libisofs answered an error.
void checkLibisofs(int result, const std::string& what);

} // namespace brimline::testkit
