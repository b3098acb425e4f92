// TTimer: calls OnTimer every Interval milliseconds while it is enabled, has a nonzero interval
// and a handler. Ticks are delivered by the message loop (or by a test through Tick).
#pragma once

#include <cstdint>

#include "ui/core/Component.h"

namespace ui {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  // Leaves the application's timer schedule.
  ~TTimer() override;
  std::string_view ClassName() const override { return "TTimer"; }

  // Each setter tells the application's timer schedule (TApplication::Timers) when the timer
  // starts, starts anew (enabled again, another interval or handler) or stops.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t value);
  const TNotifyEvent& OnTimer() const { return on_timer_; }
  void SetOnTimer(TNotifyEvent handler);

  // True while the timer would tick: enabled, nonzero interval and a handler.
  bool Running() const { return enabled_ && interval_ != 0 && static_cast<bool>(on_timer_); }
  // Delivers one tick: calls the handler when running. An exception from the handler is
  // reported through the application's exception handler, not passed on.
  void Tick();

 private:
  // Registers the timer with the schedule as started anew, or takes it out when it stopped.
  void Restarted();

  bool enabled_ = true;
  std::uint32_t interval_ = 1000;
  TNotifyEvent on_timer_;
};

}  // namespace ui
