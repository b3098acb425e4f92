// Writing the parts of a form's surface that changed into a window's pixels. Internal to the
// platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

namespace ui {

// The window's pixels: `width` x `height`, rows `stride` pixels apart, 0x00RRGGBB.
struct TWindowPixels {
  std::uint32_t* pixels;
  int width;
  int height;
  std::ptrdiff_t stride;
};

// Writes `areas` (window coordinates) of `from` into `to`; where an area lies beyond `from`,
// the window gets `fill`. Adds to `shown` each area clipped to the window (nothing where none of
// it is in the window).
void WritePixels(const TSurface& from, std::span<const TRect> areas, std::uint32_t fill,
                 const TWindowPixels& to, std::vector<TRect>& shown);

}  // namespace ui
