#pragma once

namespace brimline {

// The value of a check box: off, on, or the grey third state. A watch slot's monitor box
// counts as monitored in every state but Off.
enum class CheckState : int { Off = 0, On = 1, Grey = 2 };

} // namespace brimline
