#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

namespace ui {

/// The parts of a window that changed since they were last shown, kept as a few
/// rectangles: one that touches another is merged with it, and past a handful they become the
/// one rectangle around them.
class TDirtyAreas {
 public:
  /// Adds `area` (nothing when it is empty).
  void Add(const TRect& area);
  /// Nothing changed.
  bool Empty() const { return areas_.empty(); }
  /// The areas, disjoint and not touching one another.
  const std::vector<TRect>& Areas() const { return areas_; }
  /// Forgets them (keeping the room they took).
  void Clear() { areas_.clear(); }

 private:
  std::vector<TRect> areas_;
};

/// Copies the pixels of `from` inside `area` (clipped to it) to the same place of the pixels at
/// `to`, whose rows are `to_stride` pixels apart and which cover at least `area`.
void CopyPixels(const TSurface& from, const TRect& area, std::uint32_t* to,
                std::ptrdiff_t to_stride);

}  // namespace ui
