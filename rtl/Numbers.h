/// @file
/// Floating-point numbers of the run-time: the 80-bit extended type, conversion to integers,
/// checked division and the constants the system's arithmetic is defined with.
#pragma once

#include <cstdint>
#include <limits>

namespace rtl {

/// The extended type: x87 80-bit format, 64-bit significand, every operation rounded to nearest
/// with ties to even (the default precision control of x86-64 Linux).
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384 &&
                  std::numeric_limits<Extended>::is_iec559,
              "Extended must be the x87 80-bit type with a 64-bit significand");

/// A normal extended value from its fields: sign, biased exponent (bias 16383) and the 64-bit
/// significand with its explicit leading bit. Exact: the significand fits and only powers of two
/// scale it.
constexpr Extended MakeExtended(bool negative, std::uint16_t biased_exponent,
                                std::uint64_t significand) {
  Extended value = static_cast<Extended>(significand);
  int shift = static_cast<int>(biased_exponent) - 16383 - 63;
  for (; shift > 0; --shift) value *= 2;
  for (; shift < 0; ++shift) value /= 2;
  return negative ? -value : value;
}

/// The extended value nearest to one tenth (one tenth plus about 1.36e-21).
inline constexpr Extended kOneTenth = MakeExtended(false, 0x3FFB, 0xCCCCCCCCCCCCCCCDull);
///@{
/// A constant held as a single-precision value, exactly.
inline constexpr float kOne = 1.0f;
inline constexpr float kTen = 10.0f;
inline constexpr float kHundred = 100.0f;
///@}

/// Round, worked out from the value's fields with integer operations.
std::int32_t RoundByFields(Extended value);

/// The nearest 32-bit signed integer, an exact half to the even one. NaN, infinities and values
/// that round outside the 32-bit range raise EInvalidOp. Independent of the FPU rounding mode:
/// while the FPU rounds to nearest, as it does unless a program changes it, one conversion on
/// the FPU (reading the fields of a value the FPU has just stored waits for the store, which cost
/// a bar graph's drawing a fifth); otherwise, and for every value out of range, by the fields.
inline std::int32_t Round(Extended value) {
#if defined(__x86_64__) && defined(__GNUC__)
  unsigned short control = 0;
  asm("fnstcw %0" : "=m"(control));
  if ((control & 0x0C00) == 0) {
    // Out of range, NaN and infinities give the most negative 64-bit value, also out of range.
    long long rounded = 0;
    asm("fistpll %0" : "=m"(rounded) : "t"(value) : "st");
    if (rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())
      return static_cast<std::int32_t>(rounded);
  }
#endif
  return RoundByFields(value);
}

/// a / b in extended precision. Raises EZeroDivide for x / 0 with x not 0, EInvalidOp for 0 / 0,
/// infinity / infinity and NaN operands, and EOverflow when a finite quotient exceeds the range.
Extended Divide(Extended a, Extended b);

}  // namespace rtl
