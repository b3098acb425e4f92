#pragma once

#include <cstdint>

#include "ui/core/Component.h"

namespace ui {

/// Calls OnTimer every Interval milliseconds while it is enabled, has a nonzero interval
/// and a handler. Ticks are delivered by the message loop (or by a test through Tick).
class TTimer : public TComponent {
 public:
  /// Enabled, with an interval of 1000 ms and no handler: it runs once it is given one.
  explicit TTimer(TComponent* owner);
  /// Leaves the application's timer schedule.
  ~TTimer() override;
  std::string_view ClassName() const override { return "TTimer"; }

  /// Whether the timer ticks (True). Each setter tells the application's timer schedule
  /// (TApplication::Timers) when the timer starts, starts anew or stops: the next tick comes
  /// one interval after the loop sees that.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);  ///< Compares; starts or stops the timer.
  /// Milliseconds from one tick to the next (1000); 0 stops the timer.
  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t value);  ///< Compares; another interval starts it anew.
  /// The handler each tick calls, with the timer as sender.
  const TNotifyEvent& OnTimer() const { return on_timer_; }
  /// Does not compare: a handler assigned anew (or none) starts the timer anew (or stops it).
  void SetOnTimer(TNotifyEvent handler);

  /// True while the timer would tick: enabled, nonzero interval and a handler.
  bool Running() const { return enabled_ && interval_ != 0 && static_cast<bool>(on_timer_); }
  /// Delivers one tick: calls the handler when running. An exception from the handler is
  /// reported through the application's exception handler, not passed on.
  void Tick();

 private:
  /// Registers the timer with the schedule as started anew, or takes it out when it stopped.
  void Restarted();

  bool enabled_ = true;
  std::uint32_t interval_ = 1000;
  TNotifyEvent on_timer_;
};

}  // namespace ui
