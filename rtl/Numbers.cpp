#include "rtl/Numbers.h"

#include <cmath>
#include <cstring>

#include "rtl/Exceptions.h"

namespace rtl {

std::int32_t RoundByFields(Extended value) {
  // Read from the value's own fields with integer operations: converting an extended value to
  // an integer on the FPU needs a switch of its control word (slow), and the fields make the
  // result independent of the rounding mode by construction.
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&value) + 8,
              sizeof sign_exponent);
  const int biased = sign_exponent & 0x7FFF;
  const bool negative = (sign_exponent & 0x8000) != 0;
  // Infinities and NaN (the top exponent), and encodings without the explicit leading bit that
  // the FPU refuses as operands (unnormals), are invalid.
  if (biased == 0x7FFF || (biased != 0 && (significand >> 63) == 0)) throw EInvalidOp();
  // value = significand × 2^(biased − 16383 − 63); below 1/2 in magnitude (zeros and subnormal
  // values included) it rounds to 0, from 2^32 on it is out of range whatever the rounding.
  const int exponent = biased - 16383;
  if (exponent < -1) return 0;
  if (exponent >= 32) throw EInvalidOp();
  const int shift = 63 - exponent;  // 32 .. 64: the fraction's bits
  const std::uint64_t whole = shift == 64 ? 0 : significand >> shift;
  const std::uint64_t fraction = significand << (64 - shift);  // the half is the top bit
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  const std::uint64_t magnitude =
      whole + ((fraction > kHalf || (fraction == kHalf && (whole & 1) != 0)) ? 1 : 0);
  const std::int64_t rounded =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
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
