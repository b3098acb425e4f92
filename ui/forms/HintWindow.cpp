/*
 * Lays out a hint once, on construction, and draws it later from the stored lines and sizes. Show
 * opens a window of that size with this object as its client, paints its surface and presents the
 * whole of it. The object owns the window, so the hint goes with it.
 */
#include "ui/forms/HintWindow.h"

#include <algorithm>

#include "rtl/Strings.h"
#include "ui/graphics/Canvas.h"

namespace ui {
namespace {

// The frame, and the room between it and the text.
constexpr int kFrame = 1;
constexpr int kPadX = 2;
constexpr int kPadY = 1;

}  // namespace

THintWindow::THintWindow(const std::string& text, const TFont& font, TColor color)
    : text_(text), lines_(rtl::SplitLines(text)), color_(color) {
  font_.Assign(&font);
  TCanvas canvas;
  canvas.Font().Assign(&font_);
  line_height_ = canvas.TextHeight("0");
  int text_width = 0;
  for (const std::string& line : lines_) text_width = std::max(text_width, canvas.TextWidth(line));
  // A widest line of 100 gives 100 + 2 * (1 + 2) = 106; two lines of 13 give a height of 26 + 2 *
  // (1 + 1) = 30.
  width_ = text_width + 2 * (kFrame + kPadX);
  height_ = static_cast<int>(lines_.size()) * line_height_ + 2 * (kFrame + kPadY);
}

void THintWindow::Paint(TSurface& surface) const {
  TSurfaceCanvas canvas(surface);
  canvas.Brush().SetColor(color_);
  canvas.Pen().SetColor(clWindowFrame);
  canvas.Rectangle(0, 0, width_, height_);
  // The clear brush keeps TextOut from filling a background behind the letters.
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(&font_);
  canvas.Font().SetColor(clInfoText);
  int y = kFrame + kPadY;
  for (const std::string& line : lines_) {
    canvas.TextOut(kFrame + kPadX, y, line);
    y += line_height_;
  }
}

void THintWindow::Show(TWindowSystem& system, TPoint at) {
  TOwnWindowRequest request;
  request.kind = owHint;
  request.bounds = TRect{at.X, at.Y, at.X + width_, at.Y + height_};
  request.caption = text_;
  window_ = system.OpenWindow(request, *this);
  TSurface& surface = window_->Surface();
  Paint(surface);
  window_->Present(TRect{0, 0, surface.Width(), surface.Height()});
}

}  // namespace ui
