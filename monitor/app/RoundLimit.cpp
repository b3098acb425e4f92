#include "RoundLimit.h"

#include <array>
#include <cstdlib>
#include <limits>

namespace mon {

std::int32_t RoundLimit(std::int64_t value, std::int32_t divisor) {
  // Raw units of one displayed unit; at most 2^31, so the products below fit 64 bits.
  const std::int64_t unit = divisor == 0 ? 1 : std::llabs(std::int64_t{divisor});
  const std::int64_t wanted = value < 1 ? 1 : value;
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  if (wanted > kMax) return static_cast<std::int32_t>(kMax);
  constexpr std::array<std::int64_t, 3> kSteps = {1, 2, 5};
  // Below one displayed unit: steps × unit / 10^k, where that is whole (a divisor of 10 has
  // 0.1, 0.2 and 0.5; 1024 has none below 1). 10^10 > 2^31 bounds the search.
  std::int64_t best = kMax;
  for (std::int64_t scale = 10'000'000'000; scale > 1; scale /= 10)
    for (std::int64_t step : kSteps)
      if ((step * unit) % scale == 0) {
        const std::int64_t raw = step * unit / scale;
        if (raw >= wanted && raw < best) best = raw;
      }
  // One displayed unit and above: steps × 10^n × unit, while it fits.
  for (std::int64_t decade = unit; decade <= kMax; decade *= 10)
    for (std::int64_t step : kSteps) {
      const std::int64_t raw = step * decade;
      if (raw >= wanted && raw < best) best = raw;
    }
  return static_cast<std::int32_t>(best);
}

}  // namespace mon
