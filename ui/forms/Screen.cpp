/*
 * Holds the screen's metrics, cursor and fonts in one object made at the first call of Screen().
 */
#include "ui/forms/Screen.h"

#include "ui/forms/Application.h"

namespace ui {
TScreen::TScreen() {
  SetMetrics(0, 0, 0);
}

void TScreen::SetMetrics(int width, int height, int pixels_per_inch) {
  // Each value falls back on its own: 0, 900, 120 gives 1024 x 900 at 120.
  width_ = width > 0 ? width : 1024;
  height_ = height > 0 ? height : 768;
  pixels_per_inch_ = pixels_per_inch > 0 ? pixels_per_inch : 96;
  // Fonts convert points at the screen's resolution.
  TFont::SetPixelsPerInch(pixels_per_inch_);
  hint_font_.SetSize(kSystemFontPoints);
  menu_font_.SetSize(kSystemFontPoints);
}

void TScreen::SetCursor(TCursor value) {
  if (value == cursor_) return;
  cursor_ = value;
  if (TForm* form = Application().MainForm()) form->UpdatePointerShape();
}

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

}  // namespace ui
