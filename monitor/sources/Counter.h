// Kernel counters turned into rates. A counter only grows, until it wraps at the width of its
// field (2^32 in older and 32-bit kernels, 2^64 otherwise) or is reset to zero (a device
// removed and added again). Which width a field has is not in the file, so a counter that went
// back is taken to have wrapped when going round its range is the shorter way (less than half
// of it), and to have been reset otherwise.
#pragma once

#include <cstdint>
#include <optional>

namespace mon {

// How far a counter moved from `previous` to `current`, across one wrap; nothing when it was
// reset. A counter is taken as 32 bits wide while its value fits.
std::optional<std::uint64_t> CounterDelta(std::uint64_t previous, std::uint64_t current);

// `delta` counts of `unit` each over `elapsed_ms` milliseconds, per second, rounded to the
// nearest integer (halves up) and held to 2^63 - 1. `elapsed_ms` must not be 0.
std::int64_t RatePerSecond(std::uint64_t delta, std::uint64_t unit, std::uint64_t elapsed_ms);

// One counter followed from reading to reading.
class TCounter {
 public:
  // Takes a new reading and returns how far the counter moved since the last one: nothing for
  // the first reading and after a reset, which become the base of the next.
  std::optional<std::uint64_t> Advance(std::uint64_t current);
  // Forgets the readings, so that the next one is a first.
  void Forget() { known_ = false; }

 private:
  std::uint64_t last_ = 0;
  bool known_ = false;
};

// The times of a rate source's readings.
class TRateClock {
 public:
  // Starts a reading at `now` (milliseconds) and returns the time since the previous one: 0 for
  // the first reading, or when the clock went back, which only sets the base; nothing when no
  // time has passed, in which case the reading is to be dropped and the previous one stays the
  // base.
  std::optional<std::uint64_t> Start(std::uint64_t now);

 private:
  std::optional<std::uint64_t> last_;
};

}  // namespace mon
