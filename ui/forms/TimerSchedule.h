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
  // Times are milliseconds on a steady clock of the caller's choice.
  explicit TTimerSchedule(TComponent& root);
  ~TTimerSchedule() override;
  std::string_view ClassName() const override { return "TTimerSchedule"; }

  // Looks through the root's tree for running timers (TTimer::Running). One newly running, or
  // started anew since the last look (TTimer::Starts), is due one interval after `now`; one
  // that stopped is forgotten. Timers of components being destroyed do not run.
  void Refresh(std::uint64_t now);
  // Milliseconds from `now` until the first timer is due (0 when one is), as of the last
  // Refresh; nothing when no timer runs.
  std::optional<std::uint64_t> WaitTime(std::uint64_t now) const;
  // Refreshes, then ticks every timer due at `now` once, in the tree's order; a timer that an
  // earlier tick freed or stopped is skipped. A timer is due again one interval after its due
  // time, or after `now` when it is later than that: late ticks are not made up for. Returns
  // the number of ticks delivered.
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

  TComponent* root_;             // null once freed
  std::vector<TEntry> entries_;  // in the tree's order
};

}  // namespace ui
