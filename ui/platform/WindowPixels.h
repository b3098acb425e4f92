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
// the window gets `fill`. Adds to `shown` the areas clipped to the window, empty ones left out.
void ComposePixels(const TSurface& from, std::span<const TRect> areas, std::uint32_t fill,
                   const TWindowPixels& to, std::vector<TRect>& shown);
// The same where `to` holds what the window shows: writes only the pixels that differ, and adds
// to `shown`, for each area, the box around them (nothing where none do). Memory the server
// reads is written as little as it can be: each line written is taken from the server's cache.
void UpdatePixels(const TSurface& from, std::span<const TRect> areas, std::uint32_t fill,
                  const TWindowPixels& to, std::vector<TRect>& shown);

}  // namespace ui
