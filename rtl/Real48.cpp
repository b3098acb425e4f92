#include "rtl/Real48.h"

#include <cmath>
#include <cstdint>

#include "rtl/Exceptions.h"

namespace rtl {

Extended Real48::FromExtended(Extended value) {
  if (std::isnan(value)) throw EInvalidOp();
  if (std::isinf(value)) throw EOverflow();
  if (value == 0) return 0;
  // frexp and ldexp are exact: value = fraction * 2^exponent, 0.5 <= |fraction| < 1.
  int exponent = 0;
  const Extended fraction = std::frexp(std::fabs(value), &exponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  std::uint64_t kept = significand >> 24;
  if ((significand >> 23) & 1) ++kept;  // may reach 2^40: the carry into the exponent
  const Extended magnitude = std::ldexp(static_cast<Extended>(kept), exponent - 40);
  if (magnitude < kMinPositive) return 0;
  if (magnitude > kMax) throw EOverflow();
  return value < 0 ? -magnitude : magnitude;
}

}  // namespace rtl
