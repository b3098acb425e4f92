// TSurface: rows at their stride, one size limit, and a resize that either succeeds or changes
// nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "FailingMemory.h"
#include "SurfaceAssert.h"
#include "rtl/Exceptions.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/Surface.h"

namespace {

using surface_test::AreaIs;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;

std::uint32_t Pattern(int x, int y) {
  return static_cast<std::uint32_t>(x * 0x10301 + y * 0x7F) & 0xFFFFFF;
}

ui::TSurface Patterned(int w, int h) {
  ui::TSurface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.Row(y)[x] = Pattern(x, y);
  return s;
}

TEST(Surface, WideRowsStartAnOddNumberOfCacheLinesApart) {
  struct Case {
    int width, stride;
  };
  for (const Case& c :
       {Case{0, 0}, Case{1, 1}, Case{63, 63}, Case{64, 80}, Case{80, 80}, Case{100, 112},
        Case{293, 304}, Case{304, 304}, Case{320, 336}, Case{3000, 3024}}) {
    const ui::TSurface s(c.width, 2);
    EXPECT_EQ(s.Stride(), c.stride) << c.width;
    EXPECT_EQ(s.Width(), c.width);
  }
}

// Pictures copied between surfaces whose rows start at different distances, from a bitmap with
// pixels and from one still composing, and copied whole: every pixel lands where it belongs,
// none in the padding of a row or the next row.
TEST(Surface, PixelsKeepTheirPlacesWhateverTheRowStride) {
  const int widths[] = {57, 64, 100, 293};
  for (int from : widths)
    for (int onto : widths) {
      SCOPED_TRACE(testing::Message() << from << " onto " << onto);
      ui::TBitmap bitmap;
      bitmap.SetPixels(Patterned(from, 9));
      ui::TBitmap composed;
      composed.Compose(from, 9);
      composed.Canvas().Draw(0, 0, &bitmap);
      ASSERT_TRUE(composed.Composing());
      for (const ui::TBitmap* b : {&bitmap, &composed}) {
        ui::TSurface target(onto, 12, kWhite);
        ui::TSurfaceCanvas canvas(target);
        canvas.Draw(3, 2, b);
        const ui::TSurface copy = target;
        for (int y = 0; y < 12; ++y)
          for (int x = 0; x < onto; ++x) {
            const bool inside = x >= 3 && x < 3 + from && y >= 2 && y < 11;
            const std::uint32_t want = inside ? Pattern(x - 3, y - 2) : kWhite;
            ASSERT_EQ(target.Pixel(x, y), want) << x << "," << y;
            ASSERT_EQ(copy.Pixel(x, y), want) << x << "," << y;
          }
      }
    }
}

TEST(Surface, CopiesAndMovesHoldTheSamePixels) {
  ui::TSurface a = Patterned(70, 5);
  ui::TSurface copy(a);
  ui::TSurface assigned(3, 3, kRed);
  assigned = a;
  ui::TSurface moved(std::move(a));
  for (const ui::TSurface* s : {&copy, &assigned, &moved}) {
    ASSERT_EQ(s->Width(), 70);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 70; ++x) ASSERT_EQ(s->Pixel(x, y), Pattern(x, y));
  }
  EXPECT_EQ(a.Width(), 0);
  EXPECT_EQ(a.Data(), nullptr);
}

// Up to 1 GiB of pixels whatever the shape; beyond, EOutOfMemory before anything is taken, and
// the surface keeps its size and pixels.
TEST(Surface, SizesBeyondTheLimitRaiseOutOfMemoryAndChangeNothing) {
  ui::TSurface s = Patterned(10, 4);
  test_support::FailingPixelMemory memory;  // nothing may even be asked for
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{1 << 14, (1 << 14) + 1}, Case{(1 << 28) + 1, 1},
                        Case{1, (1 << 28) + 1}, Case{INT32_MAX, INT32_MAX}, Case{200000, 200000}}) {
    EXPECT_THROW(s.Resize(c.width, c.height), rtl::EOutOfMemory) << c.width << " x " << c.height;
    EXPECT_THROW(ui::TSurface::CheckSize(c.width, c.height), rtl::EOutOfMemory);
  }
  EXPECT_EQ(memory.refused, 0);
  EXPECT_NO_THROW(ui::TSurface::CheckSize(1 << 14, 1 << 14));  // exactly 1 GiB
  EXPECT_NO_THROW(ui::TSurface::CheckSize(20000, 65));
  EXPECT_NO_THROW(ui::TSurface::CheckSize(-5, INT32_MAX));  // negative sides count as 0
  ASSERT_EQ(s.Width(), 10);
  ASSERT_EQ(s.Height(), 4);
  EXPECT_EQ(s.Pixel(9, 3), Pattern(9, 3));
}

// A resize whose memory cannot be had raises EOutOfMemory and keeps size and pixels; drawing on
// the surface then works as before.
TEST(Surface, FailedResizeKeepsSizeAndPixelsAndDrawingGoesOn) {
  ui::TSurface s = Patterned(20, 10);
  {
    test_support::FailingPixelMemory memory;
    EXPECT_THROW(s.Resize(40, 30), rtl::EOutOfMemory);
    EXPECT_THROW(ui::TSurface(5, 5), rtl::EOutOfMemory);
    EXPECT_EQ(memory.refused, 2);
  }
  ASSERT_EQ(s.Width(), 20);
  ASSERT_EQ(s.Height(), 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(s.Pixel(x, y), Pattern(x, y));
  ui::TSurfaceCanvas canvas(s);
  canvas.Brush().SetColor(ui::clRed);
  canvas.FillRect(ui::TRect{2, 2, 18, 8});
  EXPECT_TRUE(AreaIs(s, ui::TRect{2, 2, 18, 8}, kRed));
  s.Resize(40, 30);
  EXPECT_TRUE(AreaIs(s, ui::TRect{0, 0, 40, 30}, kWhite));
}

}  // namespace
