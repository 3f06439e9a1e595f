#pragma once

#include "tests/support/WriterTreeTest.h"

#include <span>

namespace brimline::testkit {

// Trees whose disc images take every rule of the layout: many entries, long, Japanese and
// clashing names, deep paths and paths too long for Joliet, links of every length, fifos, hard
// links, a file over 2 GiB, path tables and continuation areas over several sectors. Laid out
// without the walker (tests/core/image) and by the walker's crews (tests/core/walk).
[[nodiscard]] std::span<const TreeRow> imageTrees();

} // namespace brimline::testkit
