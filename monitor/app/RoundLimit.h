// Round limits for graphs that follow their data: 1, 2 or 5 × 10^n in the units a graph shows.
#pragma once

#include <cstdint>

namespace mon {

// The smallest round number, in displayed units (raw / `divisor`), whose raw value is a whole
// number not below `value` and not below 1; INT32_MAX when no round number up to it is that
// large. A `divisor` of 0 shows raw values, and its sign does not matter.
std::int32_t RoundLimit(std::int64_t value, std::int32_t divisor);

}  // namespace mon
