#pragma once

#include <functional>
#include <string>

namespace brimline {

// Runs `body` in a forked child and returns the text it produced, or a text starting with
// "child:" when the child did not finish. Measurements that must not change the test process
// itself (dropped privileges, a low open-files limit) run there.
[[nodiscard]] std::string runInChild(const std::function<std::string()>& body);

} // namespace brimline
