#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/forms/WindowSystem.h"
#include "ui/graphics/Color.h"
#include "ui/graphics/GraphicsObjects.h"

namespace ui {

/// A hint drawn by our canvas in a borderless window of the window system: the text
/// (a line per line feed) in the hint font, on the hint colour inside a thin frame.
class THintWindow : public TOwnWindowClient {
 public:
  /// Lays `text` out in `font` on `color`; opens nothing yet.
  THintWindow(const std::string& text, const TFont& font, TColor color);

  /// The client width the text needs.
  int Width() const { return width_; }
  /// The client height the text needs.
  int Height() const { return height_; }
  /// Draws the whole hint into `surface` (of Width x Height).
  void Paint(TSurface& surface) const;

  /// Opens the window on `system` with its top-left corner at `at` (screen), and draws it.
  void Show(TWindowSystem& system, TPoint at);

 private:
  std::string text_;
  std::vector<std::string> lines_;
  TFont font_;
  TColor color_;
  int line_height_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<TOwnWindow> window_;
};

}  // namespace ui
