#include "ui/graphics/Surface.h"

#include <emmintrin.h>

#include <algorithm>

namespace ui {

void TSurface::Resize(int width, int height, std::uint32_t fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  pixels_.resize(n);
  // Every new bitmap is filled before it is drawn on, so this is on the path of every drawing:
  // four pixels per store, where the plain loop writes one.
  std::uint32_t* p = pixels_.data();
  std::size_t i = 0;
  const __m128i v = _mm_set1_epi32(static_cast<int>(fill));
  for (; i + 8 <= n; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), v);
  }
  for (; i < n; ++i) p[i] = fill;
}

}  // namespace ui
