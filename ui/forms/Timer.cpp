#include "ui/forms/Timer.h"

#include <utility>

#include "ui/forms/Application.h"
#include "ui/forms/TimerSchedule.h"

namespace ui {

// Not running yet: no handler. The schedule hears of it once it runs.
TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
  Application().Timers().Stopped(*this);
}

void TTimer::Restarted() {
  if (Running())
    Application().Timers().Started(*this);
  else
    Application().Timers().Stopped(*this);
}

void TTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  Restarted();
}
void TTimer::SetInterval(std::uint32_t value) {
  if (value == interval_) return;
  interval_ = value;
  Restarted();
}
// Does not compare: a handler assigned anew restarts the timer, as the class library's does.
void TTimer::SetOnTimer(TNotifyEvent handler) {
  on_timer_ = std::move(handler);
  Restarted();
}

void TTimer::Tick() {
  if (!Running()) return;
  // A failing handler is reported and the timer keeps running.
  try {
    on_timer_(this);
  } catch (...) {
    Application().HandleException(this);
  }
}

}  // namespace ui
