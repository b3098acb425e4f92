#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/core/Component.h"
#include "ui/graphics/Color.h"
#include "ui/graphics/Types.h"

namespace ui {

class TControl;
class TTimer;
class THintWindow;

/// When the application shows a control's hint, where, and for how long.
///
/// The hint of the control under the pointer shows HintPause milliseconds after the pointer came
/// onto it (HintShortPause when it comes straight from a control whose hint was shown), below
/// the pointer, and goes HintHidePause milliseconds later, when a button is pressed, or when the
/// pointer leaves the control; it shows again only once the pointer has been on another
/// control. Which control's hint: the one under the pointer (disabled ones too) when its
/// ShowHint holds, else the nearest parent whose ShowHint holds; its Hint's short part (before a
/// "|") is the text, and an empty text shows nothing. The pauses run on timers of the message
/// loop.
class THintController : public TComponent {
 public:
  THintController();
  ~THintController() override;
  std::string_view ClassName() const override { return "THintController"; }

  /// Whether hints show at all.
  bool ShowHint() const { return show_hint_; }
  void SetShowHint(bool value);  ///< Compares; a change hides the hint shown.
  /// Milliseconds before a hint shows (500); 0 or less shows it at once.
  int HintPause() const { return hint_pause_; }
  void SetHintPause(int value) { hint_pause_ = value; }  ///< Stores, for the next hint.
  /// The pause when the pointer comes straight from a control whose hint showed (50).
  int HintShortPause() const { return hint_short_pause_; }
  void SetHintShortPause(int value) { hint_short_pause_ = value; }  ///< See HintPause.
  /// How long a hint stays (2500); 0 or less keeps it until the pointer goes.
  int HintHidePause() const { return hint_hide_pause_; }
  void SetHintHidePause(int value) { hint_hide_pause_ = value; }  ///< See HintPause.
  /// The hint window's colour (clInfoBk).
  TColor HintColor() const { return hint_color_; }
  void SetHintColor(TColor value) { hint_color_ = value; }  ///< Stores, for the next hint.

  /// The pointer is over `control` (the topmost visible control there, or the form), at `at`
  /// on the screen.
  void PointerOver(TControl* control, TPoint at);
  /// A press (or a modal window): the hint goes and waits for another control.
  void Cancel();
  /// The pointer left the window: the hint goes, and the next one waits the whole pause.
  void PointerLeft();

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  enum class TPhase { kIdle, kWaiting, kShowing, kDone };
  void Elapsed();
  void StartTimer(int milliseconds);
  void StopTimer();
  void Show();
  void Hide();

  bool show_hint_ = true;
  int hint_pause_ = 500;
  int hint_short_pause_ = 50;
  int hint_hide_pause_ = 2500;
  TColor hint_color_ = clInfoBk;

  TControl* control_ = nullptr;  ///< whose hint is waiting, showing or done
  TPhase phase_ = TPhase::kIdle;
  bool recent_ = false;  ///< a hint was shown since the pointer came onto a control without one
  TPoint at_;
  TTimer* timer_ = nullptr;  ///< the application's, while a pause runs
  std::unique_ptr<THintWindow> window_;
};

/// The short part of a hint: the text before its first "|", or all of it.
std::string GetShortHint(const std::string& hint);
/// The long part: the text after the first "|", or all of it.
std::string GetLongHint(const std::string& hint);

}  // namespace ui
