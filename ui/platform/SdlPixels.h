// Putting pixels of our surfaces into an SDL window. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <span>

#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

struct SDL_Window;

namespace ui {

// Copies `areas` (window coordinates) of `from` into the window's pixels and shows them in
// one update; where an area lies beyond `from`, the window shows `fill` (0x00RRGGBB). Returns
// false when the window has no pixels to show right now.
bool ShowPixels(SDL_Window* window, const TSurface& from, std::span<const TRect> areas,
                std::uint32_t fill);

}  // namespace ui
