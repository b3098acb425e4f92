#include "rtl/Numbers.h"

#include <cmath>

#include "rtl/Exceptions.h"

namespace rtl {

std::int32_t Round(Extended value) {
  // Everything at or beyond 2^32 in magnitude (and NaN, which fails every comparison) is out of
  // range whatever the rounding; below it the integer part fits an int64 exactly.
  if (!(std::fabs(value) < 4294967296.0L)) throw EInvalidOp();
  const std::int64_t whole = static_cast<std::int64_t>(value);  // truncates toward zero
  // Exact: the fractional part of an extended value is itself representable.
  const Extended fraction = value - static_cast<Extended>(whole);
  std::int64_t rounded = whole;
  if (fraction > 0.5L || (fraction == 0.5L && (whole & 1) != 0)) {
    rounded = whole + 1;
  } else if (fraction < -0.5L || (fraction == -0.5L && (whole & 1) != 0)) {
    rounded = whole - 1;
  }
  if (rounded < std::numeric_limits<std::int32_t>::min() ||
      rounded > std::numeric_limits<std::int32_t>::max())
    throw EInvalidOp();
  return static_cast<std::int32_t>(rounded);
}

Extended Divide(Extended a, Extended b) {
  if (std::isnan(a) || std::isnan(b)) throw EInvalidOp();
  if (b == 0) {
    if (a == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  if (std::isinf(a) && std::isinf(b)) throw EInvalidOp();
  const Extended q = a / b;
  if (std::isinf(q) && !std::isinf(a)) throw EOverflow();
  return q;
}

}  // namespace rtl
