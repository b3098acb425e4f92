// Counters turned into rates: wraps at 32 and 64 bits, resets, rounding and the clock of the
// readings.
#include <gtest/gtest.h>

#include "monitor/sources/Counter.h"

namespace {

constexpr std::uint64_t k32 = std::uint64_t{1} << 32;
constexpr std::uint64_t kMax = UINT64_MAX;

TEST(Counter, DeltaGoesRoundAWrapAndNotRoundAReset) {
  struct TCase {
    std::uint64_t previous, current;
    std::optional<std::uint64_t> delta;
  };
  const TCase cases[] = {
      {100, 100, 0},
      {100, 250, 150},
      {k32 - 1, k32 + 5, 6},  // a 32-bit looking counter that simply goes on past 2^32
      {k32 - 100, 50, 150},   // a 32-bit wrap
      {k32 - 1, 0, 1},
      {(k32 / 2) + 10, 9, (k32 / 2) - 1},  // round 2^32 is less than half of it: a wrap
      {(k32 / 2) + 10, 10, std::nullopt},  // half of it exactly: a reset
      {1000, 998, std::nullopt},           // a small step back: a reset, not a wrap
      {kMax - 615, 500, 1116},             // a 64-bit wrap
      {kMax, 0, 1},
      {5000000000, 1000, std::nullopt},  // a 64-bit counter reset
      {k32, 0, std::nullopt},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(mon::CounterDelta(c.previous, c.current), c.delta)
        << c.previous << " -> " << c.current;
}

TEST(Counter, RateIsPerSecondRoundedAndHeld) {
  struct TCase {
    std::uint64_t delta, unit, elapsed_ms;
    std::int64_t rate;
  };
  const TCase cases[] = {
      {1000, 1, 1000, 1000},
      {5384, 512, 1000, 2756608},  // sectors
      {1, 1, 3, 333},
      {1, 1, 2000, 1},  // half a byte per second rounds up
      {1, 1, 2001, 0},
      {kMax, 1, 1, INT64_MAX},
      {kMax, kMax, 1, INT64_MAX},
      {kMax, 512, kMax, 512000},
      {std::uint64_t{INT64_MAX} / 1000, 1, 1, std::int64_t{INT64_MAX} / 1000 * 1000},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(mon::RatePerSecond(c.delta, c.unit, c.elapsed_ms), c.rate)
        << c.delta << " x " << c.unit << " / " << c.elapsed_ms;
}

TEST(Counter, FirstReadingAndResetBecomeTheBase) {
  mon::TCounter counter;
  EXPECT_EQ(counter.Advance(500), std::nullopt);
  EXPECT_EQ(counter.Advance(800), 300u);
  EXPECT_EQ(counter.Advance(10), std::nullopt);  // reset
  EXPECT_EQ(counter.Advance(15), 5u);
  counter.Forget();
  EXPECT_EQ(counter.Advance(20), std::nullopt);
  EXPECT_EQ(counter.Advance(20), 0u);
}

TEST(Counter, ClockGivesTheTimeBetweenReadings) {
  mon::TRateClock clock;
  EXPECT_EQ(clock.Start(1000), 0u);            // first: a base only
  EXPECT_EQ(clock.Start(1000), std::nullopt);  // no time passed: dropped
  EXPECT_EQ(clock.Start(1250), 250u);          // measured from 1000
  EXPECT_EQ(clock.Start(900), 0u);             // went back: a new base
  EXPECT_EQ(clock.Start(1900), 1000u);
}

}  // namespace
