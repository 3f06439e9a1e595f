#pragma once

#include <stdexcept>

namespace brimline {

// The one error that every handler catches: a number that leaves the 32-bit range, a folder
// that cannot be measured, a drive or folder list that refuses a path, drop data without a
// folder. Each handler has exactly one failure path, so one type is all it needs to know.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace brimline
