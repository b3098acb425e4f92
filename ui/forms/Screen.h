#pragma once

#include "ui/controls/Cursors.h"
#include "ui/graphics/GraphicsObjects.h"

namespace ui {

/// The screen the forms are shown on, as the window system reports it, with the
/// pointer's shape for the whole program and the fonts of hints and menus.
class TScreen {
 public:
  /// The size in points of the system's font: new forms', hints' and menus'.
  static constexpr int kSystemFontPoints = 8;

  /// 1024 × 768 at 96 pixels per inch, until a window system tells the display's (SetMetrics).
  TScreen();

  /// Pixels per inch: the display's own resolution where it has one, else 96.
  int PixelsPerInch() const { return pixels_per_inch_; }
  /// The width of the whole screen in pixels.
  int Width() const { return width_; }
  /// The height of the whole screen in pixels.
  int Height() const { return height_; }

  /// Set by the window system when it opens the display (values below 1 count as unknown:
  /// 96 pixels per inch, a screen of 1024 x 768). The hint and menu fonts follow the resolution,
  /// and every font converts points at it (TFont::SetPixelsPerInch).
  void SetMetrics(int width, int height, int pixels_per_inch);

  /// While not crDefault, the pointer takes this shape over every form, whatever is under it
  /// (crHourGlass while the program is busy); the main form shows a change at once.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor value);  ///< Compares; the main form's pointer follows.

  /// The font of the hint window: the system's 8-point font.
  TFont& HintFont() { return hint_font_; }
  /// The font of popup menus: the system's 8-point font.
  TFont& MenuFont() { return menu_font_; }

 private:
  int width_ = 1024;
  int height_ = 768;
  int pixels_per_inch_ = 96;
  TCursor cursor_ = crDefault;
  TFont hint_font_;
  TFont menu_font_;
};

/// The process's screen.
TScreen& Screen();

}  // namespace ui
