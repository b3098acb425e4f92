#include "ui/forms/Timer.h"

#include <utility>

namespace ui {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}
TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool value) { enabled_ = value; }
void TTimer::SetInterval(std::uint32_t value) { interval_ = value; }
void TTimer::SetOnTimer(TNotifyEvent handler) { on_timer_ = std::move(handler); }

void TTimer::Tick() {
  if (Running()) on_timer_(this);
}

}  // namespace ui
