/// @file
/// Points and rectangles in pixels; a rectangle's right and bottom are exclusive.
#pragma once

#include <algorithm>
#include <cstdint>

namespace ui {

/// A point: a column and a row.
struct TPoint {
  std::int32_t X = 0;  ///< The column.
  std::int32_t Y = 0;  ///< The row.
  /// The same column and row.
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

/// A rectangle from (Left, Top) up to, not including, (Right, Bottom).
struct TRect {
  std::int32_t Left = 0;    ///< The first column.
  std::int32_t Top = 0;     ///< The first row.
  std::int32_t Right = 0;   ///< One past the last column.
  std::int32_t Bottom = 0;  ///< One past the last row.

  /// Right - Left, in 64 bits: rectangles near the 32-bit limits must not overflow.
  constexpr std::int64_t Width() const { return std::int64_t{Right} - Left; }
  /// Bottom - Top, in 64 bits.
  constexpr std::int64_t Height() const { return std::int64_t{Bottom} - Top; }
  /// No pixel inside: no width or no height.
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  /// Whether the pixel (x, y) is inside.
  constexpr bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= Left && x < Right && y >= Top && y < Bottom;
  }
  /// The same four edges.
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

/// The rectangle of these edges, as the class library's Rect function makes it.
constexpr TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  return TRect{left, top, right, bottom};
}

/// The common part of two rectangles; empty (all zero) when they do not meet.
constexpr TRect Intersect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  return r.IsEmpty() ? TRect{} : r;
}

/// The smallest rectangle holding both; an empty operand is ignored.
constexpr TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
}

}  // namespace ui
