#pragma once

#include <stdexcept>

namespace brimline {

// A tree that cannot be measured: a folder that is missing, is not a folder, or cannot be
// opened or listed. The walker knows nothing of the program around it; whoever measures with
// it turns this into the program's own failure.
class WalkFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace brimline
