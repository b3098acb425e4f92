// TPixelSet: single pixels set in one colour (a glyph's ink), each at its offset from the set's
// top-left corner.
//
// Setting them in rows of some length uses their offsets in that length, worked out on first
// use and kept, as texts mostly land on the same surface again. The offsets are padded to whole
// groups of four by repeating the last pixel (setting it twice changes nothing), so the store
// loop runs in fours: a loop per glyph of a dozen single steps mispredicts its end every time.
//
// Like the font engine that keeps them, sets are used on the user-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ui {

// One pixel of a set, relative to the set's top-left corner.
struct TGlyphPixel {
  std::int16_t X;
  std::int16_t Y;
};

class TPixelSet {
 public:
  TPixelSet() = default;
  explicit TPixelSet(std::vector<TGlyphPixel> pixels) : pixels_(std::move(pixels)) {}

  const std::vector<TGlyphPixel>& Pixels() const { return pixels_; }

  // Sets every pixel in rows `stride` pixels long, the set's corner at `corner`.
  void Put(std::uint32_t* corner, std::ptrdiff_t stride, std::uint32_t value) const {
    if (stride != stride_) Relayout(stride);
    const std::ptrdiff_t* o = offsets_.data();
    for (std::size_t i = 0, n = offsets_.size(); i < n; i += 4) {
      corner[o[i]] = value;
      corner[o[i + 1]] = value;
      corner[o[i + 2]] = value;
      corner[o[i + 3]] = value;
    }
  }

 private:
  void Relayout(std::ptrdiff_t stride) const;

  std::vector<TGlyphPixel> pixels_;
  mutable std::vector<std::ptrdiff_t> offsets_;  // for rows of stride_ pixels
  mutable std::ptrdiff_t stride_ = -1;
};

}  // namespace ui
