#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ui {

class TTimer;

/// The running timers as the message loop sees them: when each is due, and
/// delivering the due ones on the loop's thread. Timers register themselves as they start and
/// stop (the application's schedule, TApplication::Timers), so the loop looks at no component
/// tree. Times are nanoseconds on the loop's steady clock.
class TTimerSchedule {
 public:
  TTimerSchedule() = default;
  TTimerSchedule(const TTimerSchedule&) = delete;
  TTimerSchedule& operator=(const TTimerSchedule&) = delete;

  /// A timer started, or started anew (TTimer's setters): it is due one interval after the next
  /// Refresh. It keeps its place among the others when it was running already.
  void Started(TTimer& timer);
  /// A timer stopped or is being freed: it is forgotten.
  void Stopped(TTimer& timer);
  /// Counts the next tick of every timer from the next Refresh, as for a timer just started: a
  /// loop that begins runs on a clock of its own.
  void Restart();

  /// Gives each timer started since the last Refresh its due time, one interval after `now`.
  void Refresh(std::uint64_t now);
  /// The time from `now` until the first timer is due (0 when one is), as of the last Refresh;
  /// nothing when no timer runs.
  std::optional<std::uint64_t> WaitTime(std::uint64_t now) const;
  /// When the first timer is due, as of the last Refresh; nothing when no timer runs.
  std::optional<std::uint64_t> NextDue() const;
  /// Refreshes, then ticks every timer due at `now` once, in the order they started; a timer
  /// that an earlier tick freed or stopped is skipped, as is one whose owner is being
  /// destroyed. A timer keeps its beat: it is due again one interval after its due time, or at
  /// the first beat after `now` when that has passed, so late ticks are not made up for and a
  /// stall gives no burst. Returns the number of ticks delivered.
  int DeliverDue(std::uint64_t now);

 private:
  struct TEntry {
    TTimer* timer;
    std::optional<std::uint64_t> due;  // nothing until a Refresh has seen the start
  };
  TEntry* Find(const TTimer* timer);

  std::vector<TEntry> entries_;  ///< the running timers, in the order they started
};

}  // namespace ui
