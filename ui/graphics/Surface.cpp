#include "ui/graphics/Surface.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "rtl/Exceptions.h"
#include "ui/graphics/Raster.h"

namespace ui {
namespace {

constexpr std::size_t kAlign = 64;  // whole cache lines for the row copies

std::pmr::memory_resource* g_memory = nullptr;

std::pmr::memory_resource* DefaultMemory() {
  return g_memory != nullptr ? g_memory : std::pmr::new_delete_resource();
}

// Pixels from one row to the next. Rows of 64 pixels or more take an odd number of whole 64-byte
// lines, which is prime to the first-level cache's 64 sets: successive rows then start in every
// set in turn. With other lengths the rows of a block crowd into a few sets and push each other
// out (the form's rows of 293 pixels, 18.3 lines: every seventh row starts in the same sets).
int RowStride(int width) {
  if (width < 64 || width > (1 << 24)) return width;
  int lines = (width + 15) / 16;
  if (lines % 2 == 0) ++lines;
  return lines * 16;
}

}  // namespace

std::pmr::memory_resource* SetPixelMemory(std::pmr::memory_resource* resource) {
  return std::exchange(g_memory, resource);
}

std::pmr::memory_resource* PixelMemory() {
  return DefaultMemory();
}

void TSurface::CheckSize(std::int64_t width, std::int64_t height) {
  width = std::max<std::int64_t>(width, 0);
  height = std::max<std::int64_t>(height, 0);
  // Stated on the width and height themselves: the padded stride adds under a cache line a row.
  if (width != 0 && height > kMaxBytes / 4 / width) throw rtl::EOutOfMemory();
}

TSurface::TSurface(int width, int height, std::uint32_t fill) {
  Resize(width, height, fill);
}

TSurface::TSurface(int width, int height, std::uint32_t fill, std::pmr::memory_resource* memory) {
  Allocate(width, height, fill, memory != nullptr ? memory : DefaultMemory());
}

TSurface::TSurface(const TSurface& other) {
  TSurface copy;
  copy.Resize(other.width_, other.height_, 0);
  if (copy.pixels_ != nullptr)
    std::memcpy(
        copy.pixels_, other.pixels_,
        static_cast<std::size_t>(other.stride_) * static_cast<std::size_t>(other.height_) * 4);
  Swap(copy);
}

TSurface::TSurface(TSurface&& other) noexcept {
  Swap(other);
}

TSurface& TSurface::operator=(const TSurface& other) {
  if (this != &other) {
    TSurface copy(other);
    Swap(copy);
  }
  return *this;
}

TSurface& TSurface::operator=(TSurface&& other) noexcept {
  TSurface moved(std::move(other));
  Swap(moved);
  return *this;
}

TSurface::~TSurface() {
  if (pixels_ != nullptr)
    memory_->deallocate(
        pixels_, static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_) * 4, kAlign);
}

void TSurface::Swap(TSurface& other) noexcept {
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(stride_, other.stride_);
  std::swap(pixels_, other.pixels_);
  std::swap(memory_, other.memory_);
}

void TSurface::Resize(int width, int height, std::uint32_t fill) {
  Allocate(width, height, fill, DefaultMemory());
}

void TSurface::Allocate(int width, int height, std::uint32_t fill,
                        std::pmr::memory_resource* memory) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  CheckSize(width, height);
  TSurface fresh;
  fresh.width_ = width;
  fresh.height_ = height;
  fresh.stride_ = RowStride(width);
  const std::size_t pixels =
      static_cast<std::size_t>(fresh.stride_) * static_cast<std::size_t>(height);
  if (pixels != 0) {
    try {
      fresh.pixels_ = static_cast<std::uint32_t*>(memory->allocate(pixels * 4, kAlign));
    } catch (const std::bad_alloc&) {
      fresh.width_ = fresh.height_ = fresh.stride_ = 0;
      throw rtl::EOutOfMemory();
    }
    fresh.memory_ = memory;
    FillPixels(fresh.pixels_, pixels, fill);
  }
  Swap(fresh);
}

}  // namespace ui
