/*
 * Checks what a Real48 holds after an extended value is stored in it and read back through Value.
 * Storing keeps 40 significant bits, turns magnitudes too small into zero and raises an error for
 * those too large. The expected values are built from exact powers of two, so a case can sit right
 * on a rounding boundary or just beside it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "rtl/Exceptions.h"
#include "rtl/Real48.h"

namespace {

using rtl::Extended;
using rtl::Real48;

Extended P2(int e) {
  return std::ldexp(1.0L, e);
}

struct StoreCase {
  const char* what;
  Extended in;
  Extended held;
};

void PrintTo(const StoreCase& c, std::ostream* os) {
  *os << c.what;
}

class Real48Store : public ::testing::TestWithParam<StoreCase> {};

TEST_P(Real48Store, KeepsFortyBitsRoundingHalvesAwayFromZero) {
  EXPECT_EQ(Real48(GetParam().in).Value(), GetParam().held) << GetParam().what;
}

// Near 1 the last of 40 bits is worth 2^-39, so 1 + 2^-40 is a tie; going up shows the rule is not
// ties-to-even, which would give 1. 2^-128 - 2^-170 is held as 2^-128 because rounding comes
// before the range check.
INSTANTIATE_TEST_SUITE_P(
    Cases, Real48Store,
    ::testing::Values(StoreCase{"exact in 40 bits", 1 + P2(-39), 1 + P2(-39)},
                      StoreCase{"highest dropped bit set: up", 1 + P2(-40), 1 + P2(-39)},
                      StoreCase{"just below the half: down", 1 + P2(-40) - P2(-63), 1},
                      StoreCase{"negative rounds by magnitude", -(1 + P2(-40)), -(1 + P2(-39))},
                      StoreCase{"carry into the exponent", 2 - P2(-41), 2},
                      StoreCase{"smallest held value", P2(-128), P2(-128)},
                      StoreCase{"rounds up to the smallest", P2(-128) - P2(-170), P2(-128)},
                      StoreCase{"below the range: zero", P2(-129), 0},
                      StoreCase{"negative below the range: zero", -P2(-130), 0},
                      StoreCase{"denormal extended: zero",
                                std::numeric_limits<Extended>::denorm_min(), 0},
                      StoreCase{"largest held value", Real48::kMax, Real48::kMax},
                      StoreCase{"zero", 0, 0}));

TEST(Real48, LayoutQuotientsHeldJustBelowExact) {
  // 63/22 to 40 bits lies below the exact quotient, so 11 units give a product below 31.5.
  const Extended scale = Real48(Extended{63} / 22).Value();
  EXPECT_NEAR(static_cast<double>(scale), 2.863636363636033, 1e-15);
  // The exact quotient would give 31.5, a tie that rtl::Round takes to 32; the held one gives a
  // product that rounds to 31.
  EXPECT_LT(scale * 11, 31.5L);
  EXPECT_NEAR(static_cast<double>(Real48(Extended{63} / 121).Value()), 0.520661157024733, 1e-15);
}

TEST(Real48, TooLargeRaisesOverflow) {
  // At the top of the range one unit is 2^87, so kMax + 2^86 is a tie and rounds up out of range.
  for (Extended v : {Real48::kMax + P2(86), P2(127), -P2(127), 1e39L,
                     std::numeric_limits<Extended>::infinity()}) {
    try {
      Real48 r(v);
      ADD_FAILURE() << "no overflow for " << static_cast<double>(v);
    } catch (const rtl::EOverflow& e) {
      EXPECT_EQ(e.Message(), "Floating point overflow");
    }
  }
  // Just below the rounding point stays the largest value.
  EXPECT_EQ(Real48(Real48::kMax + P2(86) - P2(80)).Value(), Real48::kMax);
  EXPECT_THROW(Real48(std::numeric_limits<Extended>::quiet_NaN()), rtl::EInvalidOp);
}

}  // namespace
