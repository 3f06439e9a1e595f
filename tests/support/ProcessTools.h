#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace brimline {

// Runs `body` in a forked child and returns the text it produced, or a text starting with
// "child:" when the child did not finish: it threw, or was killed by a signal (which it names),
// or ended with a status other than 0. Measurements that must not change the test process
// itself (dropped privileges, a low open-files limit) and code that may crash it run there.
[[nodiscard]] std::string runInChild(const std::function<std::string()>& body);

// Becomes the unprivileged user "nobody" when running as root, so that permission bits stop
// reading as they do for a user; true when the process now runs without privileges.
[[nodiscard]] bool dropPrivileges();

// What this process holds now, to show that a walk leaves nothing behind.
[[nodiscard]] std::size_t openDescriptorCount();
[[nodiscard]] std::size_t threadCount();
// The threads of this process once those already joined have gone: a joined thread leaves the
// process's list of threads a moment after its joiner returns. Waits at most two seconds for the
// count to come down to `expected`, and then tells the count.
[[nodiscard]] std::size_t settledThreadCount(std::size_t expected);

} // namespace brimline
