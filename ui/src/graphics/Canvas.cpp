// Placeholder raster: keeps the target protocol so controls can be built and tested; the
// drawing rules arrive with the graphics work.
#include "ui/graphics/Canvas.h"

namespace ui {

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

void TCanvas::SetTarget(TSurface* surface, TPoint origin, const TRect& clip) {
  surface_ = surface;
  origin_ = origin;
  clip_ = TRect{clip.Left - origin.X, clip.Top - origin.Y, clip.Right - origin.X,
                clip.Bottom - origin.Y};
}

void TCanvas::LineTo(int x, int y) {
  RequireTarget();
  pen_pos_ = TPoint{x, y};
}
void TCanvas::FillRect(const TRect&) { RequireTarget(); }
void TCanvas::Rectangle(int, int, int x2, int y2) {
  RequireTarget();
  (void)x2;
  (void)y2;
}
void TCanvas::Draw(int, int, const TGraphic*) { RequireTarget(); }
void TCanvas::TextOut(int, int, std::string_view) { RequireTarget(); }
int TCanvas::TextWidth(std::string_view text) {
  RequireTarget();
  return static_cast<int>(text.size()) * 6;
}
int TCanvas::TextHeight(std::string_view) {
  RequireTarget();
  return 13;
}
TColor TCanvas::Pixels(int, int) {
  RequireTarget();
  return -1;
}
void TCanvas::SetPixels(int, int, TColor) { RequireTarget(); }

}  // namespace ui
