/*
 * Turns integers into decimal text through std::to_string, the lowest int64 included.
 */
#include "rtl/Strings.h"

namespace rtl {

std::string IntToStr(std::int64_t value) {
  return std::to_string(value);
}

}  // namespace rtl
