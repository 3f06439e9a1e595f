#pragma once

#include <optional>

namespace brimline {

// Answers the command line before any window exists: "--help" prints the usage, "--version"
// the name and version, both with status 0; any other argument is an error that prints the
// usage, with status 2. Returns nothing when Brimline should open its window.
[[nodiscard]] std::optional<int> answerCommandLine(int argc, char** argv);

} // namespace brimline
