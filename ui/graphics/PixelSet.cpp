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
      const __m128i xy = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i at = _mm_madd_epi16(xy, weights);
      // Two offsets a word, neither negative.
      const auto first = static_cast<std::uint64_t>(_mm_cvtsi128_si64(at));
      const auto second = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(at, at)));
      corner[first & 0xFFFFFFFF] = value;
      corner[first >> 32] = value;
      corner[second & 0xFFFFFFFF] = value;
      corner[second >> 32] = value;
    }
    return;
  }
  for (std::size_t i = 0; i < n; ++i) corner[p[i].Y * stride + p[i].X] = value;
}

}  // namespace ui
