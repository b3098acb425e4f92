// A pixel set lands the same in rows of any length, also when it alternates between surfaces of
// different widths, whatever its size against its groups of four, and on both sides of the
// longest rows whose offsets are worked out four at a time in 16-bit halves.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/graphics/PixelSet.h"

namespace {

TEST(PixelSet, SetsExactlyItsPixelsInRowsOfAnyLength) {
  for (std::size_t n = 0; n <= 9; ++n) {
    std::vector<ui::TGlyphPixel> pixels;
    for (std::size_t i = 0; i < n; ++i)
      pixels.push_back({static_cast<std::int16_t>(i * 3 % 5), static_cast<std::int16_t>(i)});
    const ui::TPixelSet set(pixels);
    for (const int stride : {7, 13, 7, 5, 13, 32767, 32768}) {
      std::vector<std::uint32_t> rows(static_cast<std::size_t>(stride) * 12, 0);
      set.Put(rows.data() + stride + 1, stride, 9);  // its corner at (1, 1)
      std::vector<std::uint32_t> expected(rows.size(), 0);
      for (const auto& p : pixels)
        expected[static_cast<std::size_t>((p.Y + 1) * stride + p.X + 1)] = 9;
      EXPECT_EQ(rows, expected) << n << " pixels, rows of " << stride;
    }
  }
}

}  // namespace
