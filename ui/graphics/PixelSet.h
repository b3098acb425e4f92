#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ui {

/// One pixel of a set, relative to the set's top-left corner.
struct TGlyphPixel {
  std::int16_t X;  ///< Columns right of the corner.
  std::int16_t Y;  ///< Rows below the corner.
};

/// Single pixels set in one colour (a glyph's ink, a text's), each at its offset from
/// the set's top-left corner.
class TPixelSet {
 public:
  TPixelSet() = default;
  /// Offsets must not be negative.
  explicit TPixelSet(std::vector<TGlyphPixel> pixels);

  /// The pixels, in the order given.
  std::span<const TGlyphPixel> Pixels() const { return {pixels_.data(), count_}; }
  /// The width of the box from the corner that holds every pixel: one past the largest X.
  int Width() const { return width_; }
  /// The box's height: one past the largest Y.
  int Height() const { return height_; }

  /// Sets every pixel in rows `stride` pixels long, the set's corner at `corner`. Four at a
  /// time: the list is padded to whole groups of four by repeating its last pixel (setting it
  /// twice changes nothing), as a loop of a dozen single steps per glyph mispredicts its end
  /// every time.
  void Put(std::uint32_t* corner, std::ptrdiff_t stride, std::uint32_t value) const;

 private:
  std::vector<TGlyphPixel> pixels_;  ///< padded to a multiple of four
  std::size_t count_ = 0;            ///< the pixels before the padding
  int width_ = 0;
  int height_ = 0;
};

}  // namespace ui
