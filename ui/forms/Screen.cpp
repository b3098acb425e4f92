#include "ui/forms/Screen.h"

namespace ui {

void TScreen::SetMetrics(int width, int height, int pixels_per_inch) {
  width_ = width > 0 ? width : 1024;
  height_ = height > 0 ? height : 768;
  pixels_per_inch_ = pixels_per_inch > 0 ? pixels_per_inch : 96;
}

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

}  // namespace ui
