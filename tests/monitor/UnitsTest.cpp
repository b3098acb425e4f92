// How the graphs write values and choose their limits: the unit from the value with three
// significant digits, round limits in the unit shown, scale steps, and limits that follow the
// data without flickering.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "monitor/graphs/Units.h"

namespace {

using mon::TValueFormat;

TEST(Units, ValuesAreWrittenInTheUnitTheirSizeCallsFor) {
  struct Case {
    TValueFormat format;
    std::int64_t raw;
    std::string text, whole;
  };
  const Case cases[] = {
      {{mon::vuBytesPerSecond}, 0, "0 B/s", "0 B/s"},
      {{mon::vuBytesPerSecond}, 999, "999 B/s", "999 B/s"},
      {{mon::vuBytesPerSecond}, 1000, "0.98 KiB/s", "1 KiB/s"},  // three digits at most
      {{mon::vuBytesPerSecond}, 1536, "1.50 KiB/s", "2 KiB/s"},
      {{mon::vuBytesPerSecond}, 150'000, "146 KiB/s", "146 KiB/s"},
      {{mon::vuBytesPerSecond}, 5'000'000'000, "4.66 GiB/s", "5 GiB/s"},  // past 32 bits
      {{mon::vuBytesPerSecond}, INT64_MAX, "8388608 TiB/s", "8388608 TiB/s"},
      {{mon::vuKibibytes}, 563'828, "551 MiB", "551 MiB"},
      {{mon::vuKibibytes}, 24'678'064, "23.5 GiB", "24 GiB"},
      {{mon::vuKibibytes}, 512, "512 KiB", "512 KiB"},
      {{mon::vuBytes}, 10 * 1024, "10.0 KiB", "10 KiB"},
      // A number: no more decimals than the divisor gives, and its unit text.
      {{mon::vuNumber, 10, " %"}, 141, "14.1 %", "14 %"},
      {{mon::vuNumber, 10, " %"}, 1000, "100 %", "100 %"},
      {{mon::vuNumber, 10, " %"}, 5, "0.5 %", "0 %"},  // a half to the even one
      {{mon::vuNumber, 100}, 178, "1.78", "2"},
      {{mon::vuNumber, 1}, 123456, "123456", "123456"},
      {{mon::vuNumber, 10, "ms"}, -35, "-3.5 ms", "-4 ms"},
      {{mon::vuNumber, 10}, -1, "-0.1", "0"},
      {{mon::vuNumber, 0}, 7, "7", "7"},  // no value text for TVantrel: the raw number here
      {{mon::vuNumber, 1024}, 1536, "1.50", "2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.format.Text(c.raw), c.text) << c.raw;
    const mon::TShownValue whole = c.format.Show(c.raw, true);
    EXPECT_EQ(whole.unit.empty() ? whole.number : whole.number + " " + whole.unit, c.whole);
  }
  // Limits and scale values drop the zeros that end their decimals.
  EXPECT_EQ(TValueFormat{mon::vuBytesPerSecond}.Label(2 << 20), "2 MiB/s");
  EXPECT_EQ(TValueFormat{mon::vuKibibytes}.Label(1536 << 10), "1.5 GiB");
  EXPECT_EQ((TValueFormat{mon::vuNumber, 10, " %"}.Label(1000)), "100 %");
}

TEST(Units, LimitsAreRoundInTheUnitShown) {
  struct Case {
    TValueFormat format;
    std::int64_t raw;
    std::int64_t limit;
  };
  constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
  const Case cases[] = {
      {{mon::vuNumber, 1}, 0, 1},
      {{mon::vuNumber, 1}, -50, 1},
      {{mon::vuNumber, 1}, 3, 5},
      {{mon::vuNumber, 1}, 11, 20},
      {{mon::vuNumber, 1}, 501, 1000},
      {{mon::vuNumber, 10}, 1, 1},  // 0.1 with one digit
      {{mon::vuNumber, 10}, 1234, 2000},
      {{mon::vuNumber, 1024}, 1, 512},
      {{mon::vuNumber, 1024}, 513, 1024},  // 0.5 of 1024, not 0.2
      {{mon::vuNumber, -10}, 1, 1},
      {{mon::vuNumber, 0}, 25, 50},
      {{mon::vuNumber, 1}, kMax32 + 1, 5'000'000'000},
      // Bytes: 1, 2, 5, ... 500 of a unit, then 1 of the next.
      {{mon::vuBytesPerSecond}, 0, 1},
      {{mon::vuBytesPerSecond}, 700, 1024},
      {{mon::vuBytesPerSecond}, 600 * 1024, 1 << 20},
      {{mon::vuBytesPerSecond}, 1'300'000, 2 << 20},
      {{mon::vuBytesPerSecond}, 3'000'000'000, 5ll << 30},  // past 32 bits
      {{mon::vuKibibytes}, 300, 500},
      {{mon::vuKibibytes}, 1, 1},
      {{mon::vuKibibytes}, 3 << 20, 5 << 20},  // 3 GiB in KiB: 5 GiB
  };
  for (const Case& c : cases) EXPECT_EQ(c.format.RoundLimit(c.raw, INT64_MAX), c.limit) << c.raw;
  // A ceiling holds them: TVantrel's limits are 32 bits.
  EXPECT_EQ(TValueFormat{}.RoundLimit(1'500'000'000, kMax32), 2'000'000'000);
  EXPECT_EQ(TValueFormat{}.RoundLimit(2'000'000'001, kMax32), kMax32);
  EXPECT_EQ(TValueFormat{mon::vuBytesPerSecond}.RoundLimit(3'000'000'000, kMax32), kMax32);
}

TEST(Units, ScaleLinesStandAtRoundValuesWithRoomBetween) {
  struct Case {
    TValueFormat format;
    std::int64_t limit;
    int pixels;
    std::int64_t step;
  };
  const Case cases[] = {
      {{mon::vuNumber, 10}, 1000, 80, 200},  // 100 % on 80 rows: lines every 20 %
      {{mon::vuNumber, 10}, 1000, 30, 500},
      {{mon::vuNumber, 10}, 1000, 10, 0},                 // not even one line has room
      {{mon::vuBytesPerSecond}, 2 << 20, 80, 512 << 10},  // 0.5 MiB/s
      {{mon::vuKibibytes}, 24'678'064, 80, 5 << 20},      // 23.5 GiB: every 5 GiB
      {{mon::vuNumber, 100}, 200, 80, 50},                // load 2: every 0.5
  };
  for (const Case& c : cases) EXPECT_EQ(c.format.ScaleStep(c.limit, c.pixels, 12), c.step);
}

// Raised at once, lowered only once the smaller limit leaves a quarter of room: a value that
// wavers about a round number moves the limit once, not at every sample.
TEST(Units, ALimitFollowsTheDataWithoutFlicker) {
  const TValueFormat f{mon::vuNumber, 10};  // tenths
  std::int64_t limit = 1;
  std::vector<std::int64_t> limits;
  for (std::int64_t largest : {30, 51, 49, 51, 45, 40, 39, 10, 2})
    limits.push_back(limit = mon::FollowLimit(f, limit, largest, INT64_MAX));
  EXPECT_EQ(limits, (std::vector<std::int64_t>{50, 100, 100, 100, 100, 50, 50, 20, 5}));
}

}  // namespace
