#include "monitor/graphs/Units.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mon {

namespace {

using Wide = __int128;

constexpr std::array<const char*, 5> kByteUnits = {"B", "KiB", "MiB", "GiB", "TiB"};
constexpr std::array<std::int64_t, 3> kSteps = {1, 2, 5};
constexpr int kSignificant = 3;

bool IsBytes(TValueUnits u) {
  return u != vuNumber;
}

// Decimal places that a divisor gives a value: the smallest k with 10^k >= divisor.
int DigitsOf(std::int64_t divisor) {
  int k = 0;
  for (std::int64_t p = 1; p < divisor; p *= 10) ++k;
  return k;
}

// Where the value stands once shown: the number in the unit chosen, that unit's index and how
// many raw units one of it is.
struct TPlace {
  long double number = 0;
  std::size_t unit = 0;  // into kByteUnits
  long double size = 1;  // raw units per shown unit
  int max_decimals = 0;  // what the raw values can tell
};

TPlace PlaceOf(const TValueFormat& f, std::int64_t raw) {
  const std::int64_t d = f.divisor == 0 ? 1 : std::llabs(std::int64_t{f.divisor});
  TPlace p;
  p.size = static_cast<long double>(d);
  p.number = static_cast<long double>(raw) / p.size;
  p.max_decimals = DigitsOf(d);
  if (!IsBytes(f.units)) return p;
  if (f.units == vuKibibytes) {
    p.unit = 1;
  }
  // Up to the unit whose number has no more than three digits before the point.
  while (std::fabs(p.number) >= 999.5L && p.unit + 1 < kByteUnits.size()) {
    p.number /= 1024;
    p.size *= 1024;
    ++p.unit;
    p.max_decimals = 2;
  }
  return p;
}

std::string UnitOf(const TValueFormat& f, std::size_t unit) {
  if (!IsBytes(f.units)) {
    std::string_view text = f.unit_text;
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return std::string(text);
  }
  return std::string(kByteUnits[unit]) + (f.units == vuBytesPerSecond ? "/s" : "");
}

}  // namespace

TShownValue TValueFormat::Show(std::int64_t raw, bool whole) const {
  const TPlace p = PlaceOf(*this, raw);
  const long double magnitude = std::fabs(p.number);
  // Three significant digits, counted after rounding (9.996 is "10.0", not "9.100").
  int decimals = magnitude >= 99.95L ? 0 : magnitude >= 9.995L ? 1 : kSignificant - 1;
  if (decimals > p.max_decimals) decimals = p.max_decimals;
  if (whole) decimals = 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.*Lf", decimals, p.number);
  std::string number = text;
  // A value that rounds to zero has no sign.
  if (number[0] == '-' && number.find_first_not_of("-0.") == std::string::npos) number.erase(0, 1);
  return TShownValue{number, UnitOf(*this, p.unit)};
}

std::string TValueFormat::Text(std::int64_t raw) const {
  TShownValue shown = Show(raw);
  return shown.unit.empty() ? shown.number : shown.number + " " + shown.unit;
}

std::string TValueFormat::Label(std::int64_t raw) const {
  TShownValue shown = Show(raw);
  std::string& n = shown.number;
  if (n.find('.') != std::string::npos) {
    n.erase(n.find_last_not_of('0') + 1);
    if (n.back() == '.') n.pop_back();
  }
  return shown.unit.empty() ? n : n + " " + shown.unit;
}

std::int64_t TValueFormat::RoundLimit(std::int64_t raw, std::int64_t ceiling) const {
  const Wide d = divisor == 0 ? 1 : std::llabs(std::int64_t{divisor});
  const Wide wanted = raw < 1 ? 1 : raw;
  if (wanted >= ceiling) return ceiling;
  Wide best = ceiling;
  auto consider = [&](Wide candidate) {
    if (candidate >= wanted && candidate < best) best = candidate;
  };
  if (!IsBytes(units)) {
    // Below one shown unit: steps × d / 10^k, where that is whole (a divisor of 10 has 0.1, 0.2
    // and 0.5; 1024 has none below 1). 10^10 > 2^31 bounds the search.
    for (Wide scale = 10'000'000'000; scale > 1; scale /= 10)
      for (std::int64_t step : kSteps)
        if ((step * d) % scale == 0) consider(step * d / scale);
    for (Wide decade = d; decade <= ceiling; decade *= 10)
      for (std::int64_t step : kSteps) consider(step * decade);
    return static_cast<std::int64_t>(best);
  }
  // 1, 2, 5, ... 500 of each unit, then 1 of the next; raw units per byte: d, or d / 1024 for
  // values counted in KiB (where only whole numbers of raw units count).
  const bool kib = units == vuKibibytes;
  for (Wide unit = kib ? 1024 : 1; unit * d <= Wide{ceiling} * 1024; unit *= 1024)
    for (Wide decade = 1; decade <= 100; decade *= 10)
      for (std::int64_t step : kSteps) {
        const Wide bytes = step * decade * unit * d;
        if (kib && bytes % 1024 != 0) continue;
        consider(kib ? bytes / 1024 : bytes);
      }
  return static_cast<std::int64_t>(best);
}

std::int64_t TValueFormat::ScaleStep(std::int64_t limit, int pixels, int min_pixels) const {
  if (limit <= 0 || pixels <= 0) return 0;
  // Raw units of the unit the limit is shown in.
  const TPlace p = PlaceOf(*this, limit);
  const Wide size = static_cast<Wide>(std::llround(p.size));
  // Steps of 1, 2 or 5 × 10^n of that unit, the smallest that leaves room between lines.
  for (int n = -10; n <= 18; ++n) {
    Wide power = 1;
    for (int i = 0; i < std::abs(n); ++i) power *= 10;
    for (std::int64_t m : kSteps) {
      const Wide scaled = m * size;
      if (n < 0 && scaled % power != 0) continue;
      const Wide step = n < 0 ? scaled / power : scaled * power;
      if (step < 1) continue;
      if (step >= limit) return 0;
      if (step * pixels >= Wide{min_pixels} * limit) return static_cast<std::int64_t>(step);
    }
  }
  return 0;
}

std::int64_t FollowLimit(const TValueFormat& format, std::int64_t current, std::int64_t largest,
                         std::int64_t ceiling) {
  const std::int64_t up = format.RoundLimit(largest, ceiling);
  if (up > current) return up;
  // A quarter more than the value (rounded up), held to the ceiling without overflow.
  const std::int64_t quarter = largest / 4 + (largest % 4 != 0 ? 1 : 0);
  const std::int64_t roomy = largest <= 0                  ? largest
                             : quarter > ceiling - largest ? ceiling
                                                           : largest + quarter;
  const std::int64_t down = format.RoundLimit(roomy, ceiling);
  return down < current ? down : current;
}

}  // namespace mon
