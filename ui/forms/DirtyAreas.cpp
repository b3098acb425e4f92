#include "ui/forms/DirtyAreas.h"

#include <cstring>

namespace ui {
namespace {

// More separate areas than this are shown as the one rectangle around them: each costs a
// request of the window system.
constexpr std::size_t kMaxAreas = 8;

bool Touch(const TRect& a, const TRect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

}  // namespace

void TDirtyAreas::Add(const TRect& area) {
  if (area.IsEmpty()) return;
  TRect merged = area;
  // Whatever the new area meets is taken into it, until it meets nothing more.
  for (bool grew = true; grew;) {
    grew = false;
    for (auto it = areas_.begin(); it != areas_.end(); ++it) {
      if (!Touch(*it, merged)) continue;
      merged = Union(*it, merged);
      areas_.erase(it);
      grew = true;
      break;
    }
  }
  areas_.push_back(merged);
  if (areas_.size() > kMaxAreas) {
    TRect all;
    for (const TRect& r : areas_) all = Union(all, r);
    areas_.assign(1, all);
  }
}

void CopyPixels(const TSurface& from, const TRect& area, std::uint32_t* to,
                std::ptrdiff_t to_stride) {
  const TRect r = Intersect(area, TRect{0, 0, from.Width(), from.Height()});
  if (r.IsEmpty()) return;
  const std::size_t bytes = static_cast<std::size_t>(r.Width()) * sizeof(std::uint32_t);
  for (int y = r.Top; y < r.Bottom; ++y)
    std::memcpy(to + y * to_stride + r.Left, from.Row(y) + r.Left, bytes);
}

}  // namespace ui
