// A block of 32-bit pixels (0x00RRGGBB), row after row, top row first.
//
// Sizing a surface fills it lazily: the new pixels are "pending" their fill colour, kept as a
// few rectangles, until something reads or draws them. Most drawings overwrite their whole
// bitmap with a background first, so the fill is mostly never written at all. Row, Data and
// Pixel complete any pending fill first, so every reader sees the filled pixels; drawing code
// that knows which pixels it touches uses Prepare or Cover and then the raw rows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/graphics/Types.h"

namespace ui {

class TSurface {
 public:
  TSurface() = default;
  TSurface(int width, int height, std::uint32_t fill = 0xFFFFFF) { Resize(width, height, fill); }
  TSurface(const TSurface& other);
  TSurface(TSurface&& other) noexcept;
  TSurface& operator=(const TSurface& other);
  TSurface& operator=(TSurface&& other) noexcept;
  ~TSurface();

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Sets a new size; every pixel becomes `fill`. Negative sizes count as 0.
  void Resize(int width, int height, std::uint32_t fill = 0xFFFFFF);

  // The pixels, with any pending fill completed.
  std::uint32_t* Row(int y) {
    Settle();
    return RawRow(y);
  }
  const std::uint32_t* Row(int y) const {
    Settle();
    return RawRow(y);
  }
  std::uint32_t* Data() {
    Settle();
    return pixels_;
  }
  const std::uint32_t* Data() const {
    Settle();
    return pixels_;
  }
  std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }

  // For drawing code. Prepare completes the pending fill wherever it meets `area` (which is then
  // ready to be read or changed); Cover forgets the pending fill inside `area`, which the caller
  // is about to overwrite wholly. Either way the raw rows are then valid inside `area`.
  void Prepare(const TRect& area) {
    if (pending_count_ != 0) PrepareSlow(area);
  }
  void Cover(const TRect& area) {
    if (pending_count_ != 0) CoverSlow(area);
  }
  std::uint32_t* RawRow(int y) { return pixels_ + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* RawRow(int y) const {
    return pixels_ + static_cast<std::size_t>(y) * width_;
  }
  bool HasPending() const { return pending_count_ != 0; }

 private:
  static constexpr int kMaxPending = 8;
  static constexpr int kSmallPending = 16;  // pixels; a pending rectangle this small is filled

  void Settle() const {
    if (pending_count_ != 0) SettleSlow();
  }
  void SettleSlow() const;
  void PrepareSlow(const TRect& area);
  void CoverSlow(const TRect& area);
  void FillPending(const TRect& r) const;
  void Release();

  int width_ = 0;
  int height_ = 0;
  // Owned; comes from and goes back to a small pool of released blocks, so that a bitmap made
  // and dropped on every drawing reuses the same memory instead of allocating it anew.
  std::uint32_t* pixels_ = nullptr;
  std::size_t capacity_ = 0;  // pixels
  // Completing a pending fill changes no observable pixel, so it may happen on a const surface.
  mutable std::uint32_t fill_ = 0xFFFFFF;
  mutable int pending_count_ = 0;
  mutable TRect pending_[kMaxPending];  // disjoint, inside the surface
};

}  // namespace ui
