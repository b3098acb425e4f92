#include "WindowPixels.h"

#include <algorithm>
#include <cstring>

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

// The first pixel in which two rows that differ differ, and one past the last: looked for eight
// pixels at a time, which the compiler turns into vector compares.
int FirstDifference(const std::uint32_t* a, const std::uint32_t* b, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint32_t d = 0;
    for (int k = 0; k < 8; ++k) d |= a[i + k] ^ b[i + k];
    if (d != 0) break;
  }
  while (a[i] == b[i]) ++i;
  return i;
}
int EndOfDifference(const std::uint32_t* a, const std::uint32_t* b, int n) {
  int i = n;
  for (; i >= 8; i -= 8) {
    std::uint32_t d = 0;
    for (int k = 1; k <= 8; ++k) d |= a[i - k] ^ b[i - k];
    if (d != 0) break;
  }
  while (a[i - 1] == b[i - 1]) --i;
  return i;
}

}  // namespace

void WritePixels(const TSurface& from, std::span<const TRect> areas, std::uint32_t fill,
                 const TWindowPixels& to, TWrite how, std::vector<TRect>& shown) {
  const TRect window{0, 0, to.width, to.height};
  const TRect source{0, 0, from.Width(), from.Height()};
  for (const TRect& area : areas) {
    const TRect r = Intersect(area, window);
    if (r.IsEmpty()) continue;
    const TRect from_form = Intersect(r, source);
    if (how == TWrite::Whole || from_form != r) {
      FillBeyond(r, from_form, fill, to);
      CopyPixels(from, from_form, to.pixels, to.stride);
      shown.push_back(r);
      continue;
    }
    TRect changed;
    const int width = r.Width();
    for (int y = r.Top; y < r.Bottom; ++y) {
      const std::uint32_t* a = from.Row(y) + r.Left;
      std::uint32_t* b = to.pixels + y * to.stride + r.Left;
      if (std::memcmp(a, b, static_cast<std::size_t>(width) * sizeof(std::uint32_t)) == 0) continue;
      const int first = FirstDifference(a, b, width);
      const int last = EndOfDifference(a, b, width);
      std::memcpy(b + first, a + first, static_cast<std::size_t>(last - first) * 4);
      changed = Union(changed, TRect{r.Left + first, y, r.Left + last, y + 1});
    }
    if (!changed.IsEmpty()) shown.push_back(changed);
  }
}

}  // namespace ui
