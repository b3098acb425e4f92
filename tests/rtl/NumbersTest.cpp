/*
 * Pins down the numeric helpers of rtl on a platform whose long double is the 80-bit extended
 * format. The first tests establish that the hardware itself rounds to a 64-bit significand,
 * because later ones take its results as the reference. Round is then compared with fixed cases
 * and with std::nearbyint, and must refuse what has no 32-bit result. Divide must turn the
 * floating-point failures into exceptions, and the integer helpers must wrap at 32 bits.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <ostream>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/Integers.h"
#include "rtl/Numbers.h"

namespace {

using rtl::Extended;

// Values kept from the optimiser, so the arithmetic really runs on the hardware.
Extended Runtime(Extended x) {
  volatile Extended v = x;
  return v;
}

TEST(Extended, HardwareRoundsEachOperationToA64BitSignificandTiesToEven) {
  const Extended one = Runtime(1);
  // Between 1 and 2, neighbouring extended values lie 2^-63 apart. Adding that much must therefore
  // show, while 2^-64 is exactly half a step and falls back to 1, whose last bit is even.
  EXPECT_NE(one + Runtime(std::ldexp(1.0L, -63)), one) << "precision below 64 bits";
  EXPECT_EQ(one + Runtime(std::ldexp(1.0L, -64)), one) << "a tie must go to the even neighbour";
  // From an odd last bit the same half step must go up, to 1 + 2^-62. The two ties together tell
  // rounding to even from rounding down.
  const Extended odd = one + Runtime(std::ldexp(1.0L, -63));
  EXPECT_EQ(odd + Runtime(std::ldexp(1.0L, -64)), one + std::ldexp(1.0L, -62));
}

TEST(Extended, OneTenthHasTheGivenBits) {
  unsigned char bytes[sizeof(Extended)] = {};
  // Only ten bytes carry the value; the rest of sizeof(Extended) is padding and must not be
  // compared.
  std::memcpy(bytes, &rtl::kOneTenth, 10);
  std::uint64_t significand = 0;
  std::memcpy(&significand, bytes, 8);
  // The exponent is biased by 16383: 0x3FFB is 16379, so the scale is 2^-4. The significand stands
  // for 1.6, and 1.6 / 16 gives 0.1.
  const unsigned sign_exponent = bytes[8] | (bytes[9] << 8);
  EXPECT_EQ(significand, 0xCCCCCCCCCCCCCCCDull);
  EXPECT_EQ(sign_exponent, 0x3FFBu);
  EXPECT_EQ(rtl::kOneTenth, 0.1L);  // the nearest extended value to 0.1
}

struct RoundCase {
  Extended value;
  std::int32_t expected;
};

// Every digit the value has, so that two cases near one another get names of their own.
void PrintTo(const RoundCase& c, std::ostream* os) {
  *os << std::setprecision(std::numeric_limits<Extended>::max_digits10) << c.value << " -> "
      << c.expected;
}

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundTest, NearestTiesToEven) {
  EXPECT_EQ(rtl::Round(GetParam().value), GetParam().expected);
}

// The values just beside 0.5 collapse to 0.5 in a double, so 0.5000000000000000001 gives 1 only if
// full precision is kept. -2147483648.5 is a tie that goes to the even -2147483648 and so still
// fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTest,
    ::testing::Values(RoundCase{0.5L, 0}, RoundCase{1.5L, 2}, RoundCase{2.5L, 2},
                      RoundCase{-1.5L, -2}, RoundCase{-0.5L, 0}, RoundCase{-2.5L, -2},
                      RoundCase{0.49999999999999999995L, 0}, RoundCase{0.5000000000000000001L, 1},
                      RoundCase{-31.4999999999964L, -31}, RoundCase{52.586776859476L, 53},
                      RoundCase{2147483647.4L, 2147483647}, RoundCase{-2147483648.5L, -2147483648},
                      RoundCase{-2147483647.5L, -2147483648}, RoundCase{0, 0}));

TEST(Round, OutOfRangeAndNaNRaiseInvalidOp) {
  // The range is judged after rounding: 2147483647.5 ties to the even 2147483648, one too many,
  // and -2147483648.6 becomes -2147483649.
  for (Extended v :
       {2147483647.5L, 2147483648.0L, -2147483648.6L, -2147483649.0L, 1e300L,
        std::numeric_limits<Extended>::infinity(), -std::numeric_limits<Extended>::infinity(),
        std::numeric_limits<Extended>::quiet_NaN()}) {
    try {
      rtl::Round(v);
      ADD_FAILURE() << "no error for " << static_cast<double>(v);
    } catch (const rtl::EInvalidOp& e) {
      EXPECT_EQ(e.Message(), "Invalid floating point operation");
    }
  }
}

// Round reads the value's fields itself; the hardware's own nearest-even rounding is the
// reference, around every boundary where the reading could slip: halves, the neighbours of
// halves one unit in the last place away, and each power of two up to the 32-bit limits.
TEST(Round, AgreesWithTheHardwareRoundingAroundHalvesAndPowersOfTwo) {
  std::vector<Extended> values{0.0L,
                               -0.0L,
                               std::numeric_limits<Extended>::denorm_min(),
                               -std::numeric_limits<Extended>::min(),
                               1e-4000L,
                               0.25L};
  for (int e = -3; e <= 31; ++e) {
    const Extended p = std::ldexp(1.0L, e);
    for (Extended v : {p, p + 0.5L, p - 0.5L, p + 0.25L, p * 1.5L})
      for (Extended w : {v, std::nextafter(v, 0.0L), std::nextafter(v, 1e10L)})
        values.insert(values.end(), {w, -w});
  }
  for (int k = -40; k <= 40; ++k) values.push_back(k / 4.0L);
  for (Extended v : values) {
    // nearbyint follows the current rounding mode, so this reference needs the default, nearest to
    // even, to be in force.
    const Extended expected = std::nearbyint(v);
    // Leaves out values whose rounded result does not fit 32 bits. The lowest integer is named
    // apart because its magnitude is one more than that of the highest.
    if (!(std::fabs(expected) <= 2147483647.0L) && expected != -2147483648.0L) continue;
    EXPECT_EQ(rtl::Round(v), static_cast<std::int64_t>(expected)) << static_cast<double>(v);
  }
}

TEST(Round, EncodingsTheFpuRefusesRaiseInvalidOp) {
  // An unnormal: a non-zero exponent without the explicit leading significand bit.
  unsigned char bytes[sizeof(Extended)] = {};
  // Bit 62 is set and bit 63, the leading one, is clear. Read naively with exponent 0 this would
  // be 0.5 and round to 0, but it must raise.
  const std::uint64_t significand = 0x4000000000000000ull;
  const std::uint16_t sign_exponent = 0x3FFF;
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &sign_exponent, 2);
  Extended unnormal;
  std::memcpy(&unnormal, bytes, sizeof unnormal);
  EXPECT_THROW(rtl::Round(unnormal), rtl::EInvalidOp);
  EXPECT_THROW(rtl::Round(-std::numeric_limits<Extended>::quiet_NaN()), rtl::EInvalidOp);
  // This rounds to 2^32, whose low 32 bits are all zero; cutting the result to 32 bits would
  // return 0 instead of raising.
  EXPECT_THROW(rtl::Round(4294967295.5L), rtl::EInvalidOp);
}

TEST(Round, IgnoresTheCurrentRoundingMode) {
  // The rounding mode outlives the test, so it is put back at the end for the tests that follow.
  const int saved = std::fegetround();
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    // Each mode would spoil at least one of these: upward makes 2.5 into 3, downward makes 0.7
    // into 0, toward zero makes -1.5 into -1.
    EXPECT_EQ(rtl::Round(Runtime(2.5L)), 2);
    EXPECT_EQ(rtl::Round(Runtime(-1.5L)), -2);
    EXPECT_EQ(rtl::Round(Runtime(0.7L)), 1);
    EXPECT_EQ(rtl::Round(Runtime(-0.7L)), -1);
  }
  std::fesetround(saved);
}

TEST(Divide, FailuresRaiseTheirErrors) {
  EXPECT_THROW(rtl::Divide(1, 0), rtl::EZeroDivide);
  EXPECT_THROW(rtl::Divide(-63, 0), rtl::EZeroDivide);
  // Zero by zero has no quotient at all, so it counts as an invalid operation and not as a
  // division by zero.
  EXPECT_THROW(rtl::Divide(0, 0), rtl::EInvalidOp);
  EXPECT_THROW(rtl::Divide(std::numeric_limits<Extended>::quiet_NaN(), 2), rtl::EInvalidOp);
  EXPECT_THROW(rtl::Divide(2, std::numeric_limits<Extended>::quiet_NaN()), rtl::EInvalidOp);
  EXPECT_THROW(rtl::Divide(std::numeric_limits<Extended>::max(), 0.5L), rtl::EOverflow);
  try {
    rtl::Divide(63, 0);
  } catch (const rtl::EZeroDivide& e) {
    EXPECT_EQ(e.Message(), "Floating point division by zero");
  }
}

TEST(Divide, QuotientIsTheRoundedExtendedOne) {
  // 63/121 has no finite binary form, so equality requires the same last bit as the hardware's
  // division.
  EXPECT_EQ(rtl::Divide(63, 121), Runtime(63) / Runtime(121));
  EXPECT_EQ(rtl::Divide(0, -5), 0);
  EXPECT_EQ(rtl::Divide(-7, 2), -3.5L);
}

TEST(Integers, WrapAndTruncate) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(rtl::WrapAdd(kMax, 1), kMin);
  EXPECT_EQ(rtl::WrapSub(kMin, 1), kMax);
  // The difference is 2^32 - 1, which wraps to -1; adding 1 gives 0.
  EXPECT_EQ(rtl::WrapAdd(rtl::WrapSub(kMax, kMin), 1), 0);
  EXPECT_EQ(rtl::WrapMul(65536, 65536), 0);
  // Division cuts toward zero: -3.5 becomes -3, where flooring would give -4.
  EXPECT_EQ(rtl::Div(-7, 2), -3);
  EXPECT_EQ(rtl::Div(7, -2), -3);
  // The true quotient, 2^31, does not fit and wraps back to the lowest value. A plain C++ division
  // has undefined behaviour here, so the helper must treat this case itself.
  EXPECT_EQ(rtl::Div(kMin, -1), kMin);
  EXPECT_THROW(rtl::Div(1, 0), rtl::EDivByZero);
}

}  // namespace
