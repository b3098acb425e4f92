// Text helpers of the run-time library.
#pragma once

#include <cstdint>
#include <string>

namespace rtl {

// Decimal text: an optional "-", the digits, no leading zeros or separators.
std::string IntToStr(std::int64_t value);

}  // namespace rtl
