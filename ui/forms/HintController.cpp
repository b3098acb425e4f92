#include "ui/forms/HintController.h"

#include <algorithm>

#include "ui/controls/Control.h"
#include "ui/forms/Application.h"
#include "ui/forms/HintWindow.h"
#include "ui/forms/Screen.h"
#include "ui/forms/Timer.h"

namespace ui {
namespace {

// How far below the pointer's hot spot a hint begins: clear of the arrow's tip and tail.
constexpr int kBelowPointer = 20;

// The control whose hint applies at `control`: itself or its nearest parent with ShowHint.
TControl* HintControlOf(TControl* control) {
  while (control != nullptr && !control->ShowHint()) control = control->Parent();
  return control;
}

}  // namespace

std::string GetShortHint(const std::string& hint) {
  return hint.substr(0, hint.find('|'));
}

std::string GetLongHint(const std::string& hint) {
  const std::size_t bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

THintController::THintController() : TComponent(nullptr) {}

THintController::~THintController() {
  window_.reset();
  // The timer is the application's, which frees it; it must not call us after this.
  if (timer_ != nullptr) timer_->SetOnTimer({});
}

void THintController::SetShowHint(bool value) {
  if (value == show_hint_) return;
  show_hint_ = value;
  PointerLeft();
}

void THintController::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == timer_) timer_ = nullptr;
  if (component == control_) {
    Hide();
    StopTimer();
    control_ = nullptr;
    phase_ = TPhase::kIdle;
  }
}

void THintController::PointerOver(TControl* control, TPoint at) {
  at_ = at;
  TControl* hinted = HintControlOf(control);
  if (hinted == control_) return;
  Hide();
  StopTimer();
  control_ = hinted;
  if (control_ != nullptr) FreeNotification(control_);
  if (!show_hint_ || control_ == nullptr || GetShortHint(control_->Hint()).empty()) {
    phase_ = TPhase::kIdle;
    recent_ = false;
    return;
  }
  phase_ = TPhase::kWaiting;
  const int pause = recent_ ? hint_short_pause_ : hint_pause_;
  if (pause <= 0)
    Elapsed();
  else
    StartTimer(pause);
}

void THintController::Cancel() {
  Hide();
  StopTimer();
  if (phase_ != TPhase::kIdle) phase_ = TPhase::kDone;
  recent_ = false;
}

void THintController::PointerLeft() {
  Hide();
  StopTimer();
  control_ = nullptr;
  phase_ = TPhase::kIdle;
  recent_ = false;
}

void THintController::Elapsed() {
  StopTimer();
  if (phase_ == TPhase::kWaiting) {
    // Done before the window opens: a hint that fails to show is not tried again and again.
    phase_ = TPhase::kDone;
    Show();
    if (window_ == nullptr) return;
    phase_ = TPhase::kShowing;
    recent_ = true;
    if (hint_hide_pause_ > 0) StartTimer(hint_hide_pause_);
  } else if (phase_ == TPhase::kShowing) {
    Hide();
    phase_ = TPhase::kDone;
  }
}

void THintController::StartTimer(int milliseconds) {
  if (timer_ == nullptr) {
    // Owned by the application, so that the message loop's timer schedule runs it.
    timer_ = new TTimer(&Application());
    FreeNotification(timer_);
    timer_->SetOnTimer([this](TObject*) { Elapsed(); });
  }
  timer_->SetEnabled(false);
  timer_->SetInterval(static_cast<std::uint32_t>(milliseconds));
  timer_->SetEnabled(true);
}

void THintController::StopTimer() {
  if (timer_ != nullptr) timer_->SetEnabled(false);
}

void THintController::Show() {
  TWindowSystem* system = TApplication::WindowSystem();
  if (system == nullptr || control_ == nullptr) return;
  auto window = std::make_unique<THintWindow>(GetShortHint(control_->Hint()), Screen().HintFont(),
                                              hint_color_);
  // Below the pointer, kept on the screen and off the pointer.
  const int w = window->Width(), h = window->Height();
  int left = std::max(0, std::min(at_.X, Screen().Width() - w));
  int top = at_.Y + kBelowPointer;
  if (top + h > Screen().Height()) top = at_.Y - h - 1;
  top = std::max(0, top);
  window->Show(*system, TPoint{left, top});
  window_ = std::move(window);
}

void THintController::Hide() {
  window_.reset();
}

}  // namespace ui
