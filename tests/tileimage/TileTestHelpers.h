// Helpers of the tile control tests: a graphic that records where it is drawn, and patterned
// bitmaps whose every pixel tells which tile pixel it is.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "PatternBitmap.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/Graphic.h"

namespace tile_test {

struct DrawLog {
  std::vector<ui::TPoint> draws;  // canvas coordinates, in call order
  ui::TPoint origin;              // where the canvas's (0, 0) lies on its raster
};

// A graphic of a given size that draws nothing but records each Draw that reaches it (every
// Draw of which something is visible). Copies
// (pictures hold copies) share the log. It can also announce a change, or raise, while drawn.
class TRecorder : public ui::TGraphic {
 public:
  TRecorder(int width, int height, std::shared_ptr<DrawLog> log)
      : width_(width), height_(height), log_(std::move(log)) {}
  std::string_view ClassName() const override { return "TRecorder"; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Empty() const override { return width_ == 0 || height_ == 0; }
  void LoadFromData(std::span<const std::uint8_t>) override {}
  std::vector<std::uint8_t> SaveToData() const override { return {}; }
  std::unique_ptr<ui::TGraphic> Clone() const override {
    auto copy = std::make_unique<TRecorder>(width_, height_, log_);
    copy->change_while_drawn = change_while_drawn;
    copy->raise_while_drawn = raise_while_drawn;
    return copy;
  }
  // Tells OnChange, as a graphic does when its contents change.
  void Touch() { Changed(); }

  bool change_while_drawn = false;
  bool raise_while_drawn = false;

 protected:
  void DrawOn(ui::TRaster&, const ui::TRect&, int dx, int dy) const override {
    // The graphic's corner lies at (-dx, -dy) of the raster.
    log_->draws.push_back(ui::TPoint{-dx - log_->origin.X, -dy - log_->origin.Y});
    if (change_while_drawn) const_cast<TRecorder*>(this)->Touch();
    if (raise_while_drawn) throw std::runtime_error("drawing failed");
  }

 private:
  int width_, height_;
  std::shared_ptr<DrawLog> log_;
};

// The tiles of these tests: every pixel tells where in the tile it came from.
using surface_test::Tone;
inline std::unique_ptr<ui::TBitmap> Pattern(int w, int h) {
  return surface_test::PatternBitmap(w, h);
}

}  // namespace tile_test
