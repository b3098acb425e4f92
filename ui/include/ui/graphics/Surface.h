// A block of 32-bit pixels (0x00RRGGBB), row after row, top row first.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

class TSurface {
 public:
  TSurface() = default;
  TSurface(int width, int height, std::uint32_t fill = 0xFFFFFF) { Resize(width, height, fill); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Sets a new size; every pixel becomes `fill`. Negative sizes count as 0.
  void Resize(int width, int height, std::uint32_t fill = 0xFFFFFF);

  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  std::uint32_t* Data() { return pixels_.data(); }
  const std::uint32_t* Data() const { return pixels_.data(); }
  std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }

 private:
  int width_ = 0;
  int height_ = 0;
  // Pixels are written once, with the fill, when the surface is sized: the allocator leaves
  // new elements uninitialised instead of zeroing them first.
  template <class T>
  struct NoInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = NoInitAllocator<U>;
    };
    NoInitAllocator() = default;
    template <class U>
    NoInitAllocator(const NoInitAllocator<U>&) {}
    template <class U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  std::vector<std::uint32_t, NoInitAllocator<std::uint32_t>> pixels_;
};

}  // namespace ui
