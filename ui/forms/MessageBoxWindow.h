#pragma once

#include <string>
#include <vector>

#include "ui/forms/Dialogs.h"
#include "ui/forms/WindowSystem.h"

namespace ui {

/// A message box drawn by our own canvas in a window of the window system:
/// the text, word-wrapped to half the screen's width, above a row of buttons. It is modal: the
/// loop goes on while it is open (the main window repaints, timers tick), and its keys and
/// clicks choose a button.
class TMessageBoxWindow : public TOwnWindowClient {
 public:
  /// Lays the box out: its text wrapped, its buttons (OK when it names none) in a row.
  explicit TMessageBoxWindow(const TMessageBox& box);

  /// Opens the box on `system`, centred on the screen, and returns the result once it is
  /// closed; mrCancel when the loop ended first.
  static int Show(TWindowSystem& system, const TMessageBox& box);

  /// The client width the box needs.
  int Width() const { return width_; }
  /// The client height the box needs.
  int Height() const { return height_; }
  /// The text's lines after wrapping.
  const std::vector<std::string>& Lines() const { return lines_; }
  /// Where each button is, in the order shown.
  struct TButton {
    TMsgDlgBtn kind;  ///< Which button.
    TRect bounds;     ///< In the box's client area.
  };
  /// The buttons, left to right.
  const std::vector<TButton>& Buttons() const { return buttons_; }
  /// The button that Return and Space press.
  int Focused() const { return focused_; }

  /// Draws the whole box into `surface` (of Width x Height).
  void Paint(TSurface& surface) const;
  /// Closed by a button, a key or the frame, with this result.
  bool Done() const { return done_; }
  /// The result once Done: mrOk, mrCancel, ...
  int Result() const { return result_; }

  /// Return and Space press the focused button, Escape the cancelling one (Cancel, else No, else
  /// OK), a button's underlined letter that button; Tab and the arrows move the focus.
  void OwnWindowKey(const TKeyMessage& message) override;
  /// A left press and release on the same button presses it.
  void OwnWindowPointer(const TPointerMessage& message) override;
  /// Closing the box's frame cancels it.
  void OwnWindowCloseRequest() override;

 private:
  void Press(int button);
  void Repaint();

  std::vector<std::string> lines_;
  int line_height_ = 0;
  std::vector<TButton> buttons_;
  int width_ = 0;
  int height_ = 0;
  int focused_ = 0;
  int pressed_ = -1;  ///< the button the left button went down on
  int cancel_ = -1;
  bool done_ = false;
  int result_ = mrCancel;
  TOwnWindow* window_ = nullptr;  ///< while shown
};

}  // namespace ui
