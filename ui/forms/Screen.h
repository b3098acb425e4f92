// TScreen: the screen the forms are shown on, as the window system reports it.
#pragma once

namespace ui {

class TScreen {
 public:
  // Pixels per inch: the display's own resolution where it has one, else 96.
  int PixelsPerInch() const { return pixels_per_inch_; }
  // The size of the whole screen in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Set by the window system when it opens the display (values below 1 count as unknown:
  // 96 pixels per inch, a screen of 1024 x 768).
  void SetMetrics(int width, int height, int pixels_per_inch);

 private:
  int width_ = 1024;
  int height_ = 768;
  int pixels_per_inch_ = 96;
};

// The process's screen.
TScreen& Screen();

}  // namespace ui
