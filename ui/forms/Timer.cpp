/*
 * Every change to a timer raises counters that a message loop compares with those it saw last.
 */
#include "ui/forms/Timer.h"

#include <utility>

#include "ui/forms/Application.h"

namespace ui {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  ++revision_;
}
TTimer::~TTimer() {
  ++revision_;
}

// Disabling counts too: off and on again adds 2 to starts_, so the interval begins anew.
void TTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  ++starts_;
  ++revision_;
}
void TTimer::SetInterval(std::uint32_t value) {
  if (value == interval_) return;
  interval_ = value;
  ++starts_;
  ++revision_;
}
void TTimer::SetOnTimer(TNotifyEvent handler) {
  on_timer_ = std::move(handler);
  ++starts_;
  ++revision_;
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
