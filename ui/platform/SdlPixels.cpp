/*
 * Copies areas of a surface into SDL's window surface and has SDL show them in one update.
 * ShowPixels chooses the way by the window's pixel format: WritePixels for the surface's own
 * format, Blit with SDL's conversion for others. Either way `shown` holds the rectangles the
 * update is given.
 */
#include "SdlPixels.h"

#include <SDL.h>

#include "WindowPixels.h"

namespace ui {
namespace {

// Edges become place and size: {10, 20, 110, 70} gives x 10, y 20, w 100, h 50.
SDL_Rect ToSdl(const TRect& r) {
  return SDL_Rect{r.Left, r.Top, static_cast<int>(r.Width()), static_cast<int>(r.Height())};
}

// Where the window's pixels are not 0x00RRGGBB: SDL converts them.
void Blit(const TSurface& from, const std::vector<TRect>& shown, std::uint32_t fill,
          SDL_Surface* target) {
  const TRect source_rect{0, 0, from.Width(), from.Height()};
  SDL_Surface* source = nullptr;
  // SDL wraps the pixels without copying and only reads them, hence the const_cast. Stride counts
  // pixels, SDL's pitch bytes: 800 becomes 3200.
  if (!source_rect.IsEmpty())
    source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(from.Row(0)),
                                                from.Width(), from.Height(), 32, from.Stride() * 4,
                                                SDL_PIXELFORMAT_RGB888);
  const Uint32 fill_pixel =
      SDL_MapRGB(target->format, (fill >> 16) & 0xFF, (fill >> 8) & 0xFF, fill & 0xFF);
  for (const TRect& r : shown) {
    SDL_Rect whole = ToSdl(r);
    const TRect from_form = Intersect(r, source_rect);
    // The whole area is filled, then the form's part drawn over it: with a form 100 wide, an area
    // 120 wide keeps the fill in its last 20 columns.
    if (from_form != r) SDL_FillRect(target, &whole, fill_pixel);
    if (!from_form.IsEmpty() && source != nullptr) {
      SDL_Rect src = ToSdl(from_form);
      // A copy, because SDL writes the clipped rectangle back into `dst`.
      SDL_Rect dst = src;
      SDL_BlitSurface(source, &src, target, &dst);
    }
  }
  // Frees the wrapper alone; the pixels stay with `from`.
  if (source != nullptr) SDL_FreeSurface(source);
}

}  // namespace

bool ShowPixels(SDL_Window* window, const TSurface& from, std::span<const TRect> areas,
                std::uint32_t fill) {
  // Fetched on each call, since a resize makes the old surface invalid; SDL owns it.
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr) return false;
  std::vector<TRect> shown;
  // Our pixels are 0x00RRGGBB: the window's usual format takes them row by row as they are.
  if (target->format->format == SDL_PIXELFORMAT_RGB888) {
    WritePixels(from, areas, fill,
                TWindowPixels{static_cast<std::uint32_t*>(target->pixels), target->w, target->h,
                              target->pitch / 4},
                shown);
  } else {
    for (const TRect& area : areas) {
      const TRect r = Intersect(area, TRect{0, 0, target->w, target->h});
      if (!r.IsEmpty()) shown.push_back(r);
    }
    Blit(from, shown, fill, target);
  }
  std::vector<SDL_Rect> rects;
  rects.reserve(shown.size());
  for (const TRect& r : shown) rects.push_back(ToSdl(r));
  // With nothing left after clipping there is no update, yet the result is true and
  // TSdlWindow::Put counts a put.
  if (!rects.empty())
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
  return true;
}

}  // namespace ui
