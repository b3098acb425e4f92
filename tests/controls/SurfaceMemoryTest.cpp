// Where a container's surface takes its pixels from: memory of a window's, given to it, moves
// the pixels there and serves every later size; memory that cannot be had changes nothing.
#include <gtest/gtest.h>

#include <memory_resource>

#include "FailingMemory.h"
#include "rtl/Exceptions.h"
#include "ui/controls/Control.h"
#include "ui/graphics/Color.h"

namespace {

// Heap memory that counts the blocks it holds.
class CountingMemory : public std::pmr::memory_resource {
 public:
  int blocks = 0;

 private:
  void* do_allocate(std::size_t bytes, std::size_t align) override {
    ++blocks;
    return std::pmr::new_delete_resource()->allocate(bytes, align);
  }
  void do_deallocate(void* p, std::size_t bytes, std::size_t align) override {
    --blocks;
    std::pmr::new_delete_resource()->deallocate(p, bytes, align);
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
};

TEST(SurfaceMemory, MovedPixelsStayAndLaterSizesComeFromTheSameMemory) {
  CountingMemory memory;
  {
    ui::TWinControl control(nullptr);
    control.SetBounds(0, 0, 90, 20);
    control.Surface().Row(7)[80] = 0x123456;
    control.MoveSurface(&memory);
    EXPECT_EQ(control.SurfaceMemory(), &memory);
    EXPECT_EQ(control.Surface().Memory(), &memory);
    EXPECT_EQ(memory.blocks, 1);
    EXPECT_EQ(control.Surface().Pixel(80, 7), 0x123456u);
    // Again into the same memory: a new block, the old one given back.
    const std::uint32_t* before = control.Surface().Data();
    control.MoveSurface(&memory);
    EXPECT_NE(control.Surface().Data(), before);
    EXPECT_EQ(memory.blocks, 1);
    EXPECT_EQ(control.Surface().Pixel(80, 7), 0x123456u);
    control.SetBounds(0, 0, 120, 40);
    EXPECT_EQ(control.Surface().Memory(), &memory);
    EXPECT_EQ(memory.blocks, 1);
    // Back to the pixel memory of all surfaces.
    control.MoveSurface(nullptr);
    EXPECT_EQ(control.SurfaceMemory(), nullptr);
    EXPECT_EQ(memory.blocks, 0);
    EXPECT_EQ(control.Surface().Width(), 120);
  }
  EXPECT_EQ(memory.blocks, 0);
}

TEST(SurfaceMemory, AMoveWhoseMemoryCannotBeHadChangesNothing) {
  ui::TWinControl control(nullptr);
  control.SetBounds(0, 0, 30, 10);
  control.Surface().Row(3)[4] = 0x654321;
  const std::uint32_t* before = control.Surface().Data();
  test_support::FailingPixelMemory failing;
  EXPECT_THROW(control.MoveSurface(&failing), rtl::EOutOfMemory);
  EXPECT_EQ(control.SurfaceMemory(), nullptr);
  EXPECT_EQ(control.Surface().Data(), before);
  EXPECT_EQ(control.Surface().Pixel(4, 3), 0x654321u);
  EXPECT_EQ(failing.refused, 1);
}

}  // namespace
