#include "monitor/sources/Counter.h"

namespace mon {

std::optional<std::uint64_t> CounterDelta(std::uint64_t previous, std::uint64_t current) {
  if (current >= previous) return current - previous;
  constexpr std::uint64_t kRange32 = std::uint64_t{1} << 32;
  if (previous < kRange32) {
    std::uint64_t round = kRange32 - previous + current;
    if (round < kRange32 / 2) return round;
    return std::nullopt;
  }
  // Unsigned subtraction goes round the 64-bit range.
  std::uint64_t round = current - previous;
  if (round < (std::uint64_t{1} << 63)) return round;
  return std::nullopt;
}

std::int64_t RatePerSecond(std::uint64_t delta, std::uint64_t unit, std::uint64_t elapsed_ms) {
  // Wide enough for any delta times any unit times 1000.
  using Wide = unsigned __int128;
  Wide amount = static_cast<Wide>(delta) * unit;
  Wide limit = static_cast<Wide>(INT64_MAX);
  // amount * 1000 / elapsed above the limit: give the limit without forming the product.
  if (amount / elapsed_ms > limit / 1000 + 1) return INT64_MAX;
  Wide rate = (amount * 1000 + elapsed_ms / 2) / elapsed_ms;
  return rate > limit ? INT64_MAX : static_cast<std::int64_t>(rate);
}

std::optional<std::uint64_t> TCounter::Advance(std::uint64_t current) {
  std::optional<std::uint64_t> delta;
  if (known_) delta = CounterDelta(last_, current);
  last_ = current;
  known_ = true;
  return delta;
}

std::optional<std::uint64_t> TRateClock::Start(std::uint64_t now) {
  if (last_ && now == *last_) return std::nullopt;
  std::uint64_t elapsed = last_ && now > *last_ ? now - *last_ : 0;
  last_ = now;
  return elapsed;
}

}  // namespace mon
