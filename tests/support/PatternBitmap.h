// A bitmap whose every pixel tells where it came from, so a test can see which part of a
// picture landed where.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Surface.h"

namespace surface_test {

// Pixel (x, y) of the pattern: distinct for every position up to 100 x 100, in 24 bits.
inline std::uint32_t Tone(int x, int y) {
  return 0x020000u * static_cast<std::uint32_t>(x + 1) +
         0x000200u * static_cast<std::uint32_t>(y + 1) + 0x11;
}

inline std::unique_ptr<ui::TBitmap> PatternBitmap(int w, int h) {
  ui::TSurface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.Row(y)[x] = Tone(x, y);
  auto b = std::make_unique<ui::TBitmap>();
  b->SetPixels(s);
  return b;
}

}  // namespace surface_test
