// TForm: a top-level window's client area holding controls and components.
#pragma once

#include <string>

#include "ui/controls/Control.h"

namespace ui {

class TForm : public TWinControl {
 public:
  // The window frame, fixed: 4 pixels of border on each side and a 19-pixel caption bar. The
  // client area is the outer size less these.
  static constexpr int kFrameWidth = 8;
  static constexpr int kFrameHeight = 27;

  explicit TForm(TComponent* owner);
  std::string_view ClassName() const override { return "TForm"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value) { caption_ = value; }

  int ClientWidth() const override;
  int ClientHeight() const override;
  // Passes the changed area on to the window showing the form (the application's window
  // system), if there is one.
  void SurfaceChanged(const TRect& area) override;

  // The screen resolution and the height of "0" in the form's font when it was designed.
  int PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(int value) { pixels_per_inch_ = value; }
  int TextHeight() const { return text_height_; }
  void SetTextHeight(int value) { text_height_ = value; }

  // The resolution of the screen the form is shown on (96 until a platform says otherwise).
  static int ScreenPixelsPerInch();
  // The height of "0" in the form's font, as a canvas measures it.
  int MeasureTextHeight();
  // After loading: on a screen of another resolution the font height loaded is scaled to it;
  // when "0" then measures other than TextHeight, the controls' positions and sizes are scaled
  // by the ratio. `font_height_before` is the font height before loading began.
  void ApplyDesignMetrics(int font_height_before);
  // Multiplies the positions and sizes of the child controls by m / d, rounded.
  void ScaleControls(int m, int d);

  // Runs OnCreate. An exception it raises goes to the application's exception handler; the
  // form stays created.
  void DoCreate();

  TNotifyEvent OnCreate;

 private:
  std::string caption_;
  int pixels_per_inch_ = 96;
  int text_height_ = 0;
};

}  // namespace ui
