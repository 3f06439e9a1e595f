#pragma once

#include "window/form/Form1.h"

#include <memory>

namespace brimline {

// Brimline's window as the helper programs show it: its one drive is the root file system,
// so that any folder dropped on it lies on a listed drive, and monitoring is paused, so that
// no measuring cycle changes a slot while a drag runs.
[[nodiscard]] std::unique_ptr<Form1> realWindow();

} // namespace brimline
