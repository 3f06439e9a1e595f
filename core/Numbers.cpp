#include "core/Numbers.h"

#include "core/Failure.h"

namespace brimline {

std::int32_t roundToInt32(double) { throw Failure("roundToInt32: not built yet"); }
std::int32_t addInt32(std::int32_t, std::int32_t) { throw Failure("not built yet"); }
std::int32_t subtractInt32(std::int32_t, std::int32_t) { throw Failure("not built yet"); }
std::string GroupedNumber(std::int64_t) { return {}; }

} // namespace brimline
