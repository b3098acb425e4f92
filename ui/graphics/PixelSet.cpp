#include "ui/graphics/PixelSet.h"

namespace ui {

void TPixelSet::Relayout(std::ptrdiff_t stride) const {
  offsets_.clear();
  offsets_.reserve((pixels_.size() + 3) / 4 * 4);
  for (const TGlyphPixel& p : pixels_) offsets_.push_back(p.Y * stride + p.X);
  while (offsets_.size() % 4 != 0) offsets_.push_back(offsets_.back());
  stride_ = stride;
}

}  // namespace ui
