#pragma once

#include "tests/support/Xorriso.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

// libisofs' own types, declared as its header declares them.
struct Iso_Image;
struct iso_write_opts;

namespace brimline::testkit {

// What libisofs says a disc holding those folders takes, in sectors of 2048 bytes, written as the
// Xfburn burner asks for it: profile 0, ISO 9660 level 3, Rock Ridge, Joliet, deep paths
// allowed, and the folders added entry by entry as Xfburn adds them, which leaves out symbolic
// links that lead nowhere, fifos and sockets. The oracle of the libisofs estimate; Brimline
// never links libisofs. Computed in a child process (sectorsInChild).
[[nodiscard]] std::uint64_t libisofsSectors(const TopFolders& topFolders);

// The size in sectors of the image libisofs makes of `image` with these options, and Rock Ridge,
// Joliet when asked, deep paths when allowed.
[[nodiscard]] std::uint64_t imageSectors(Iso_Image* image, iso_write_opts* options, bool joliet,
                                         bool deepPaths);

// Thrown where a writer's own code crashes on a tree: the child process that ran it was killed by
// a signal (or by a sanitizer's report), or the oracle saw it about to crash. A writer that
// crashes writes no image.
class WriterCrashed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What `sectors` tells, computed in a forked child so that libisofs crashing on a tree, or
// corrupting the heap, cannot take the test down. Throws the std::runtime_error or WriterCrashed
// that `sectors` threw, with its text, and WriterCrashed where the child did not live to answer.
[[nodiscard]] std::uint64_t sectorsInChild(const std::function<std::uint64_t()>& sectors);

// Starts libisofs once for the tests, its messages silenced.
void startLibisofs();
// Throws std::runtime_error, saying what failed, where libisofs answered an error.
void checkLibisofs(int result, const std::string& what);

} // namespace brimline::testkit
