#include "WindowPixels.h"

#include <algorithm>

#include "ui/forms/DirtyAreas.h"

namespace ui {

void ComposePixels(const TSurface& from, std::span<const TRect> areas, std::uint32_t fill,
                   const TWindowPixels& to, std::vector<TRect>& shown) {
  shown.clear();
  const TRect window{0, 0, to.width, to.height};
  const TRect source{0, 0, from.Width(), from.Height()};
  for (const TRect& area : areas) {
    const TRect r = Intersect(area, window);
    if (r.IsEmpty()) continue;
    const TRect from_form = Intersect(r, source);
    // A window larger than the form's surface (while a resize is on its way) shows the form's
    // colour beyond it.
    if (from_form != r)
      for (int y = r.Top; y < r.Bottom; ++y)
        std::fill_n(to.pixels + y * to.stride + r.Left, r.Width(), fill);
    CopyPixels(from, from_form, to.pixels, to.stride);
    shown.push_back(r);
  }
}

}  // namespace ui
