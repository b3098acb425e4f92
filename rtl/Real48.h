/// @file
/// The 6-byte real: 40-bit significand (hidden bit + 39 stored), 8-bit exponent with bias 129.
/// Only its value semantics are kept: an extended value rounded to 40 significant bits.
#pragma once

#include "rtl/Numbers.h"

namespace rtl {

/// A value of the 6-byte real, as the graph's layout keeps its scale and zero level.
class Real48 {
 public:
  /// The smallest magnitude the format holds: 2^-128.
  static constexpr Extended kMinPositive = MakeExtended(false, 16383 - 128, 1ull << 63);
  /// The largest magnitude the format holds: (2 - 2^-39) × 2^126.
  static constexpr Extended kMax = MakeExtended(false, 16383 + 126, 0xFFFFFFFFFF000000ull);

  constexpr Real48() = default;
  /// Stores `value` (see FromExtended).
  explicit Real48(Extended value) : value_(FromExtended(value)) {}

  /// Keeps the top 40 bits of the 64-bit significand and adds one unit in the last kept place
  /// when the highest dropped bit is 1 (ties away from zero by magnitude; a carry moves into the
  /// exponent). A result below kMinPositive in magnitude becomes 0; one above kMax raises
  /// EOverflow; NaN raises EInvalidOp.
  static Extended FromExtended(Extended value);

  /// Reading back is exact.
  constexpr Extended Value() const { return value_; }
  /// The same as Value().
  constexpr explicit operator Extended() const { return value_; }

 private:
  Extended value_ = 0;
};

}  // namespace rtl
