#include "ui/graphics/Surface.h"

#include <algorithm>

namespace ui {

void TSurface::Resize(int width, int height, std::uint32_t fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

}  // namespace ui
