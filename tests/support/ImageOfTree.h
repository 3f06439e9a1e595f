#pragma once

#include "core/image/DiscImage.h"
#include "tests/support/Xorriso.h"

namespace brimline::testkit {

// The disc of folders as its top-level folders (name on the disc, folder on this machine), as
// each writer lays it out: the image layout fed without the walker, by a plain recursive walk of
// its own, one folder at a time. Its size, the file too large for it, the names the writer stops
// at and what it changes. Each top-level folder has a name of its own: joining the folders of
// one name is the walk's (tests/core/walk).
[[nodiscard]] image::DiscImages imageOfTree(const TopFolders& topFolders);

} // namespace brimline::testkit
