// How the monitor's graphs write their values: the unit chosen from the value for sizes and
// rates, a fixed number of significant digits, and the round numbers that limits and scale
// lines take (1, 2 or 5 × 10^n in the unit shown).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mon {

// What a graph's samples count. A sample's value is raw / Divisor of these units.
enum class TValueUnits : std::uint8_t {
  vuNumber,          // a plain number, followed by the graph's unit text (AfterString)
  vuBytes,           // bytes, shown in B, KiB, MiB, GiB, TiB
  vuKibibytes,       // KiB, shown in KiB, MiB, GiB, TiB
  vuBytesPerSecond,  // bytes per second, shown in B/s, KiB/s, MiB/s, GiB/s, TiB/s
};
using enum TValueUnits;

// A value as shown: the number and its unit apart, so that a caption can leave out either.
struct TShownValue {
  std::string number;  // "7.62", "734", "-3.5"
  std::string unit;    // "GiB", "KiB/s", "%": what follows the number, without a space
};

// How a graph's samples are written.
struct TValueFormat {
  TValueUnits units = vuNumber;
  std::int32_t divisor = 1;         // 0 counts as 1; its sign does not matter
  std::string_view unit_text = {};  // vuNumber: the unit, leading blanks left out when shown

  // `raw` with three significant digits (all digits of the whole part where it has more), and
  // never more digits after the point than the divisor gives (10: one, 100: two; bytes: none
  // in their smallest unit). With `whole`, rounded to a whole number in the same unit.
  TShownValue Show(std::int64_t raw, bool whole = false) const;
  // "7.62 GiB", "14.1 %", "3": number and unit with a blank between.
  std::string Text(std::int64_t raw) const;
  // The same for a limit or a scale value, without the zeros that end its decimals ("2 MiB/s",
  // "1.5 GiB").
  std::string Label(std::int64_t raw) const;

  // The smallest round number of raw units at or above `raw` (and at least one raw unit):
  // 1, 2 or 5 × 10^n in the unit the value is shown in (so 1 MiB follows 500 KiB), at most
  // `ceiling`.
  std::int64_t RoundLimit(std::int64_t raw, std::int64_t ceiling) const;
  // The step between scale lines below `limit` (raw), a round number in the unit the limit is
  // shown in, so that lines lie at least `min_pixels` apart on a graph `pixels` high; 0 when
  // not even one line fits.
  std::int64_t ScaleStep(std::int64_t limit, int pixels, int min_pixels) const;
};

// A limit that follows the largest value shown without flickering: raised at once to the round
// number above `largest`, lowered only once the smaller round number leaves a quarter of room
// above the value. `current` is the limit now.
std::int64_t FollowLimit(const TValueFormat& format, std::int64_t current, std::int64_t largest,
                         std::int64_t ceiling);

}  // namespace mon
