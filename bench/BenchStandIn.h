// Stand-ins for the bitmap and the tile control until they land: the same work, the same calls.
#pragma once

#include <cstring>

#include "ui/controls/GraphicControl.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/Graphic.h"

namespace ui {
class TBitmap : public TGraphic {
 public:
  class BitmapCanvas : public TCanvas {
   public:
    explicit BitmapCanvas(TSurface& s) : s_(s) {}
    // The clip is taken from the surface's size at the time of the call, so after a resize this
    // has to run again before drawing reaches the new area.
    void RequireTarget() override {
      SetTarget(&s_, TPoint{}, TRect{0, 0, s_.Width(), s_.Height()});
    }

   private:
    TSurface& s_;
  };
  int Width() const override { return s_.Width(); }
  int Height() const override { return s_.Height(); }
  bool Empty() const override { return s_.Width() == 0 || s_.Height() == 0; }
  void SetWidth(int w) { s_.Resize(w, s_.Height()); }
  void SetHeight(int h) { s_.Resize(s_.Width(), h); }
  TCanvas& Canvas() { return canvas_; }
  void LoadFromData(std::span<const std::uint8_t>) override {}
  std::vector<std::uint8_t> SaveToData() const override { return {}; }

 protected:
  TRect DrawOn(TCanvas& c, int x, int y) const override {
    // The clip and x, y are in the canvas's coordinates; the origin is added just to address the
    // target. A 100 by 100 tile at (-8, -24) on a 169 by 65 clip leaves columns 0 to 91 and rows 0
    // to 64, and row 0 is read from source row 24, pixel 8.
    TSurface* t = c.TargetSurface();
    TRect clip = c.ClipRect();
    TRect r = Intersect(clip, TRect{x, y, x + s_.Width(), y + s_.Height()});
    if (r.IsEmpty()) return {};
    for (int row = r.Top; row < r.Bottom; ++row)
      std::memcpy(t->Row(row + c.Origin().Y) + r.Left + c.Origin().X,
                  s_.Row(row - y) + (r.Left - x), (r.Right - r.Left) * 4);
    return TRect{r.Left + c.Origin().X, r.Top + c.Origin().Y, r.Right + c.Origin().X,
                 r.Bottom + c.Origin().Y};
  }

 private:
  TSurface s_;
  BitmapCanvas canvas_{s_};
};
}  // namespace ui

namespace ctl {
class TTileImage : public ui::TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  // Copies the pixels, so the caller's bitmap may be destroyed afterwards.
  void SetPicture(const ui::TBitmap* b) {
    pic_.SetWidth(b->Width());
    pic_.SetHeight(b->Height());
    pic_.Canvas().Draw(0, 0, b);
  }
  // Needs a picture first, as its size is the step of both loops. With the control at (0, 0) and
  // left 8, tiles start at x = -8, 92 and so on.
  void PaintTiles(ui::TCanvas& c, int left, int top, int width, int height) {
    const int pw = pic_.Width(), ph = pic_.Height();
    for (int y = Top() - top; y < height; y += ph)
      if (y + ph >= 0)
        for (int x = Left() - left; x < width; x += pw)
          if (x + pw >= 0) c.Draw(x, y, &pic_);
  }

 private:
  ui::TBitmap pic_;
};
}  // namespace ctl
