#include "ui/forms/Screen.h"

#include "ui/forms/Application.h"

namespace ui {
namespace {

// The height of an 8-point font at `pixels_per_inch`, rounded, as fonts give it (negative).
int EightPoints(int pixels_per_inch) {
  constexpr int kPoints = 8, kPointsPerInch = 72;
  return -((kPoints * pixels_per_inch + kPointsPerInch / 2) / kPointsPerInch);
}

}  // namespace

TScreen::TScreen() {
  SetMetrics(0, 0, 0);
}

void TScreen::SetMetrics(int width, int height, int pixels_per_inch) {
  width_ = width > 0 ? width : 1024;
  height_ = height > 0 ? height : 768;
  pixels_per_inch_ = pixels_per_inch > 0 ? pixels_per_inch : 96;
  // Fonts convert points at the screen's resolution.
  TFont::SetPixelsPerInch(pixels_per_inch_);
  hint_font_.SetHeight(EightPoints(pixels_per_inch_));
  menu_font_.SetHeight(EightPoints(pixels_per_inch_));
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
