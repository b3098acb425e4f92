/*
 * Divisors 0 and -1 are settled first, so the plain division is always defined.
 */
#include "rtl/Integers.h"

#include <limits>

#include "rtl/Exceptions.h"

namespace rtl {

std::int32_t Div(std::int32_t a, std::int32_t b) {
  if (b == 0) throw EDivByZero();
  if (b == -1) return WrapSub(0, a);  // avoids the undefined -2^31 / -1
  return a / b;
}

}  // namespace rtl
