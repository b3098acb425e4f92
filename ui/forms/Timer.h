// TTimer: calls OnTimer every Interval milliseconds while it is enabled, has a nonzero interval
// and a handler. Ticks are delivered by the message loop (or by a test through Tick).
#pragma once

#include <cstdint>

#include "ui/core/Component.h"

namespace ui {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  std::string_view ClassName() const override { return "TTimer"; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t value);
  const TNotifyEvent& OnTimer() const { return on_timer_; }
  void SetOnTimer(TNotifyEvent handler);

  // True while the timer would tick: enabled, nonzero interval and a handler.
  bool Running() const { return enabled_ && interval_ != 0 && static_cast<bool>(on_timer_); }
  // Grows whenever the timer starts anew: enabled after being disabled, given another interval
  // or a handler. A message loop counts the next interval from the latest start it sees, also
  // for a timer stopped and started again within one tick.
  std::uint32_t Starts() const { return starts_; }
  // Grows whenever any timer of the process is made, freed or starts anew: a loop looks for
  // running timers again only then.
  static std::uint64_t Revision() { return revision_; }
  // Delivers one tick: calls the handler when running. An exception from the handler is
  // reported through the application's exception handler, not passed on.
  void Tick();

 private:
  bool enabled_ = true;
  std::uint32_t interval_ = 1000;
  TNotifyEvent on_timer_;
  std::uint32_t starts_ = 0;
  static inline std::uint64_t revision_ = 0;
};

}  // namespace ui
