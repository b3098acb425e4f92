// TTimerSchedule: the timers of a component tree as the message loop sees them: which run, when
// each is due, and delivering the due ones on the loop's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/core/Component.h"

namespace ui {

class TTimer;

class TTimerSchedule : public TComponent {
 public:
  // Times are on a steady clock of the caller's choice that counts `units_per_millisecond` in a
  // millisecond (1: milliseconds; 1000000: nanoseconds).
  explicit TTimerSchedule(TComponent& root, std::uint64_t units_per_millisecond = 1);
  ~TTimerSchedule() override;
  std::string_view ClassName() const override { return "TTimerSchedule"; }

  // Looks through the root's tree for running timers (TTimer::Running) when any timer changed
  // since the last look (TTimer::Revision). One newly running, or started anew since the last
  // look (TTimer::Starts), is due one interval after `now`; one that stopped is forgotten.
  // Timers of components being destroyed do not run. A timer given another owner is seen at its
  // next change.
  void Refresh(std::uint64_t now);
  // The time from `now` until the first timer is due (0 when one is), as of the last Refresh;
  // nothing when no timer runs.
  std::optional<std::uint64_t> WaitTime(std::uint64_t now) const;
  // When the first timer is due, as of the last Refresh; nothing when no timer runs.
  std::optional<std::uint64_t> NextDue() const;
  // Refreshes, then ticks every timer due at `now` once, in the tree's order; a timer that an
  // earlier tick freed or stopped is skipped. A timer keeps its beat: it is due again one
  // interval after its due time, or at the first beat after `now` when that has passed, so
  // late ticks are not made up for and a stall gives no burst. Returns the number of ticks
  // delivered.
  int DeliverDue(std::uint64_t now);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct TEntry {
    TTimer* timer;
    std::uint32_t starts;  // TTimer::Starts when it was scheduled
    std::uint64_t due;
  };
  TEntry* Find(const TTimer* timer);

  std::uint64_t Interval(const TTimer& timer) const;

  TComponent* root_;                       // null once freed
  std::optional<std::uint64_t> revision_;  // of the last look
  std::uint64_t units_per_millisecond_;
  std::vector<TEntry> entries_;  // in the tree's order
};

}  // namespace ui
