#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>

#include "rtl/Assert.h"

namespace ui {

/// Where surfaces take their pixel blocks from: the global heap unless replaced. Returns the
/// resource used before. Tests replace it to make allocations fail.
std::pmr::memory_resource* SetPixelMemory(std::pmr::memory_resource* resource);
/// The pixel memory now: SetPixelMemory's, or the global heap.
std::pmr::memory_resource* PixelMemory();

/// A block of 32-bit pixels (0x00RRGGBB), row after row, top row first, and nothing
/// else. Rows start Stride() pixels apart, which for wide rows is a little more than their width
/// (see Stride).
class TSurface {
 public:
  /// The one limit on a surface: up to 1 GiB of pixels, whatever its shape.
  static constexpr std::int64_t kMaxBytes = std::int64_t{1} << 30;
  /// Raises rtl::EOutOfMemory when a surface of this size (negative sides count as 0) would
  /// exceed kMaxBytes.
  static void CheckSize(std::int64_t width, std::int64_t height);

  TSurface() = default;
  /// Every pixel `fill`. Sizes as for Resize.
  TSurface(int width, int height, std::uint32_t fill = 0xFFFFFF);
  /// The same, the pixels taken from `memory` (null: the pixel memory, SetPixelMemory).
  TSurface(int width, int height, std::uint32_t fill, std::pmr::memory_resource* memory);
  /// A copy of every pixel; rtl::EOutOfMemory when the memory cannot be had.
  TSurface(const TSurface& other);
  /// Takes the pixels over; `other` is left empty.
  TSurface(TSurface&& other) noexcept;
  /// A copy of every pixel; on failure (rtl::EOutOfMemory) this surface stays as it was.
  TSurface& operator=(const TSurface& other);
  /// Takes the pixels over; `other` is left empty.
  TSurface& operator=(TSurface&& other) noexcept;
  ~TSurface();

  /// In pixels; 0 for an empty surface.
  int Width() const { return width_; }
  /// In rows; 0 for an empty surface.
  int Height() const { return height_; }
  /// Pixels from the start of one row to the next: the width, or a little more for wide rows.
  int Stride() const { return stride_; }
  /// The memory the pixels were taken from; null for an empty surface.
  std::pmr::memory_resource* Memory() const { return memory_; }
  /// A new size with every pixel `fill`, from the pixel memory. Negative sizes count as 0.
  /// Raises rtl::EOutOfMemory, leaving size and pixels as they were, when the size exceeds the
  /// limit or the memory cannot be had.
  void Resize(int width, int height, std::uint32_t fill = 0xFFFFFF);

  /// The first pixel of row `y` (0 to Height() - 1, checked only by VANTREL_ASSERT).
  std::uint32_t* Row(int y) {
    VANTREL_ASSERT(y >= 0 && y < height_);
    return pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_);
  }
  /// The same, read-only.
  const std::uint32_t* Row(int y) const {
    VANTREL_ASSERT(y >= 0 && y < height_);
    return pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_);
  }
  /// All rows, Stride() pixels apart (null for an empty surface).
  std::uint32_t* Data() { return pixels_; }
  /// The same, read-only.
  const std::uint32_t* Data() const { return pixels_; }
  /// The pixel at (x, y), 0x00RRGGBB; both inside the surface (checked only by VANTREL_ASSERT).
  std::uint32_t Pixel(int x, int y) const {
    VANTREL_ASSERT(x >= 0 && x < width_);
    return Row(y)[x];
  }

 private:
  void Swap(TSurface& other) noexcept;
  void Allocate(int width, int height, std::uint32_t fill, std::pmr::memory_resource* memory);

  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::uint32_t* pixels_ = nullptr;  ///< stride_ × height_ pixels, from the pixel memory
  std::pmr::memory_resource* memory_ = nullptr;  ///< what pixels_ came from
};

}  // namespace ui
