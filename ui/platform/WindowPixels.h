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

// How the areas are written: whole, or where `to` holds what the window shows, only the pixels
// that differ (memory the server reads is then written as little as it can be).
enum class TWrite { Whole, WhatDiffers };

// Writes `areas` (window coordinates) of `from` into `to`; where an area lies beyond `from`,
// the window gets `fill` and the area is written whole. Adds to `shown` what is to be shown:
// written whole, each area clipped to the window; else, for each area, the box around the
// pixels that differed (nothing where none did).
void WritePixels(const TSurface& from, std::span<const TRect> areas, std::uint32_t fill,
                 const TWindowPixels& to, TWrite how, std::vector<TRect>& shown);

}  // namespace ui
