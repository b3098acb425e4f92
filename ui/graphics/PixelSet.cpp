#include "ui/graphics/PixelSet.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <limits>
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

// Put reads a pixel's two halves as one 32-bit lane, X in the low half.
static_assert(sizeof(TGlyphPixel) == 4 && offsetof(TGlyphPixel, X) == 0);

void TPixelSet::Put(std::uint32_t* corner, std::ptrdiff_t stride, std::uint32_t value) const {
  const TGlyphPixel* p = pixels_.data();
  const std::size_t n = pixels_.size();
  if (stride >= 0 && stride <= std::numeric_limits<std::int16_t>::max()) {
    // The offsets Y * stride + X of four pixels in one multiply-add of their 16-bit halves
    // (X against 1, Y against the stride), where one at a time takes four steps each.
    const __m128i weights = _mm_set1_epi32(static_cast<int>((stride << 16) | 1));
    for (std::size_t i = 0; i < n; i += 4) {
      alignas(16) std::int32_t at[4];
      const __m128i xy = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_madd_epi16(xy, weights));
      corner[at[0]] = value;
      corner[at[1]] = value;
      corner[at[2]] = value;
      corner[at[3]] = value;
    }
    return;
  }
  for (std::size_t i = 0; i < n; ++i) corner[p[i].Y * stride + p[i].X] = value;
}

}  // namespace ui
