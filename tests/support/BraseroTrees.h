#pragma once

#include "tests/support/WriterTreeTest.h"

#include <span>

namespace brimline::testkit {

// Trees that take Brasero's own rules: hidden files and folders at several depths, links that
// lead nowhere, to files, and to folders inside the watched folder or holding it, the checksum
// file with names of every kind, names over 64 bytes, a tree six levels deep. Laid out without
// the walker (tests/core/image) and by the walker's crews (tests/core/walk).
[[nodiscard]] std::span<const TreeRow> braseroTrees();

// Trees of names longer than 64 bytes, for Brasero with such names renamed: ASCII and Japanese,
// cut inside a character, extensions of every length, names cut alike, folders of long names
// with short names below and long ones, which stop it.
[[nodiscard]] std::span<const TreeRow> braseroRenamedTrees();

} // namespace brimline::testkit
