#include "WindowPixels.h"

#include <algorithm>

#include "ui/forms/DirtyAreas.h"

namespace ui {
namespace {

// A window larger than the form's surface (while a resize is on its way) shows the form's
// colour beyond it.
void FillBeyond(const TRect& r, const TRect& from_form, std::uint32_t fill,
                const TWindowPixels& to) {
  if (from_form == r) return;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (y < from_form.Top || y >= from_form.Bottom || x < from_form.Left || x >= from_form.Right)
        to.pixels[y * to.stride + x] = fill;
}

}  // namespace

void WritePixels(const TSurface& from, std::span<const TRect> areas, std::uint32_t fill,
                 const TWindowPixels& to, std::vector<TRect>& shown) {
  const TRect window{0, 0, to.width, to.height};
  const TRect source{0, 0, from.Width(), from.Height()};
  for (const TRect& area : areas) {
    const TRect r = Intersect(area, window);
    if (r.IsEmpty()) continue;
    const TRect from_form = Intersect(r, source);
    FillBeyond(r, from_form, fill, to);
    CopyPixels(from, from_form, to.pixels, to.stride);
    shown.push_back(r);
  }
}

}  // namespace ui
