#include "ui/forms/Timer.h"

#include <utility>

#include "ui/forms/Application.h"

namespace ui {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}
TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool value) {
  enabled_ = value;
}
void TTimer::SetInterval(std::uint32_t value) {
  interval_ = value;
}
void TTimer::SetOnTimer(TNotifyEvent handler) {
  on_timer_ = std::move(handler);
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
