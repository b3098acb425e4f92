#include "SdlPixels.h"

#include <SDL.h>

#include "ui/forms/DirtyAreas.h"

namespace ui {
namespace {

SDL_Rect ToSdl(const TRect& r) {
  return SDL_Rect{r.Left, r.Top, static_cast<int>(r.Width()), static_cast<int>(r.Height())};
}

}  // namespace

bool ShowPixels(SDL_Window* window, const TSurface& from, const std::vector<TRect>& areas,
                std::uint32_t fill) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr) return false;
  const TRect target_rect{0, 0, target->w, target->h};
  const TRect source_rect{0, 0, from.Width(), from.Height()};
  // Our pixels are 0x00RRGGBB: the window's usual format takes them row by row as they are.
  const bool same_format = target->format->format == SDL_PIXELFORMAT_RGB888;
  SDL_Surface* source = nullptr;
  if (!same_format && !source_rect.IsEmpty())
    source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(from.Row(0)),
                                                from.Width(), from.Height(), 32, from.Stride() * 4,
                                                SDL_PIXELFORMAT_RGB888);
  const Uint32 fill_pixel =
      SDL_MapRGB(target->format, (fill >> 16) & 0xFF, (fill >> 8) & 0xFF, fill & 0xFF);
  SDL_Rect shown[16];
  int count = 0;
  for (const TRect& area : areas) {
    const TRect r = Intersect(area, target_rect);
    if (r.IsEmpty() || count == 16) continue;
    SDL_Rect whole = ToSdl(r);
    const TRect from_form = Intersect(r, source_rect);
    if (from_form != r) SDL_FillRect(target, &whole, fill_pixel);
    if (!from_form.IsEmpty()) {
      if (same_format) {
        CopyPixels(from, from_form, static_cast<std::uint32_t*>(target->pixels), target->pitch / 4);
      } else if (source != nullptr) {
        SDL_Rect src = ToSdl(from_form);
        SDL_Rect dst = src;
        SDL_BlitSurface(source, &src, target, &dst);
      }
    }
    shown[count++] = whole;
  }
  if (source != nullptr) SDL_FreeSurface(source);
  if (count > 0) SDL_UpdateWindowSurfaceRects(window, shown, count);
  return true;
}

}  // namespace ui
