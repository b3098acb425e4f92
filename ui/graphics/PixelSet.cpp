#include "ui/graphics/PixelSet.h"

#include <algorithm>
#include <utility>

#include "rtl/Assert.h"

namespace ui {

TPixelSet::TPixelSet(std::vector<TGlyphPixel> pixels)
    : pixels_(std::move(pixels)), count_(pixels_.size()) {
  for (const TGlyphPixel& p : pixels_) {
    VANTREL_ASSERT(p.X >= 0 && p.Y >= 0);
    width_ = std::max(width_, p.X + 1);
    height_ = std::max(height_, p.Y + 1);
  }
  while (pixels_.size() % 4 != 0) pixels_.push_back(pixels_.back());
}

}  // namespace ui
