// TSurface's lazy fill and its reused pixel blocks: whatever was covered, prepared, copied or
// released before, every read sees the fill or what was drawn, never an earlier picture.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "SurfaceAssert.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/Surface.h"

namespace {

using surface_test::AreaIs;
using surface_test::MatchesModel;
using Model = surface_test::PixelModel;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;

TEST(Surface, ReusedBlockReadsAsTheNewFillNotTheOldPicture) {
  {
    ui::TSurface old(37, 23);
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x) old.Row(y)[x] = kRed;
  }  // its block goes back for the next surface of that size
  ui::TSurface s(37, 23);
  EXPECT_TRUE(AreaIs(s, ui::TRect{0, 0, 37, 23}, kWhite));
  ui::TSurface grey(37, 23, 0x808080);
  EXPECT_TRUE(AreaIs(grey, ui::TRect{0, 0, 37, 23}, 0x808080));
  grey.Resize(37, 23, 0x123456);  // the same block, a new fill
  EXPECT_TRUE(AreaIs(grey, ui::TRect{0, 0, 37, 23}, 0x123456));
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

// Pictures copied between surfaces whose rows start at different distances, through a recording
// bitmap and directly, and copied whole: every pixel lands where it belongs, none in the padding
// of a row or the next row.
TEST(Surface, PixelsKeepTheirPlacesWhateverTheRowStride) {
  auto pattern = [](int x, int y) {
    return static_cast<std::uint32_t>(x * 0x10301 + y * 0x7F) & 0xFFFFFF;
  };
  const int widths[] = {57, 64, 100, 293};
  for (int from : widths)
    for (int onto : widths) {
      SCOPED_TRACE(testing::Message() << from << " onto " << onto);
      ui::TSurface picture(from, 9);
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < from; ++x) picture.Row(y)[x] = pattern(x, y);
      ui::TBitmap bitmap;
      bitmap.SetPixels(picture);
      ui::TBitmap recording;  // paints the picture through its list of paints
      recording.SetSize(from, 9);
      recording.Canvas().Draw(0, 0, &bitmap);
      for (const ui::TBitmap* b : {&bitmap, &recording}) {
        ui::TSurface target(onto, 12, kWhite);
        ui::TSurfaceCanvas canvas(target);
        canvas.Draw(3, 2, b);
        const ui::TSurface copy = target;
        for (int y = 0; y < 12; ++y)
          for (int x = 0; x < onto; ++x) {
            const bool inside = x >= 3 && x < 3 + from && y >= 2 && y < 11;
            const std::uint32_t want = inside ? pattern(x - 3, y - 2) : kWhite;
            ASSERT_EQ(target.Pixel(x, y), want) << x << "," << y;
            ASSERT_EQ(copy.Pixel(x, y), want) << x << "," << y;
          }
      }
    }
}

// Random covers (then writes) and prepares (then reads and writes) of random rectangles, more
// pieces than the pending set holds, with copies taken on the way: all agree with the model.
TEST(Surface, CoverAndPrepareAgreeWithEagerFillingInAnyOrder) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    const int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 30);
    ui::TSurface s(w, h);
    Model m(w, h, kWhite);
    const int ops = static_cast<int>(rng() % 20);
    for (int op = 0; op < ops; ++op) {
      const int l = static_cast<int>(rng() % w), t = static_cast<int>(rng() % h);
      const int r = l + 1 + static_cast<int>(rng() % (w - l));
      const int b = t + 1 + static_cast<int>(rng() % (h - t));
      const ui::TRect area{l, t, r, b};
      const std::uint32_t colour = 0x010203u * static_cast<std::uint32_t>(op + 1);
      if (rng() % 2 == 0) {
        s.Cover(area);
        for (int y = t; y < b; ++y)
          for (int x = l; x < r; ++x) s.RawRow(y)[x] = m.At(x, y) = colour;
      } else {
        s.Prepare(area);
        // Prepared pixels read as they should, then half of them change.
        for (int y = t; y < b; ++y)
          for (int x = l; x < r; ++x) {
            ASSERT_EQ(s.RawRow(y)[x], m.At(x, y)) << round << ": (" << x << ", " << y << ")";
            if ((x + y) % 2 == 0) s.RawRow(y)[x] = m.At(x, y) = colour;
          }
      }
      if (op == ops / 2) {
        const ui::TSurface copy = s;  // a copy shares the pending fill and then goes its own way
        Model at_copy = m;
        s.Cover(ui::TRect{0, 0, w, h});
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) s.RawRow(y)[x] = m.At(x, y) = 0x0A0B0C;
        ASSERT_TRUE(MatchesModel(copy, at_copy)) << "round " << round;
      }
    }
    ASSERT_TRUE(MatchesModel(s, m)) << "round " << round;
  }
}

TEST(Surface, MovedSurfaceKeepsItsPendingFill) {
  ui::TSurface a(20, 10, 0x00FF00);
  a.Cover(ui::TRect{0, 0, 2, 10});
  ASSERT_TRUE(a.HasPending());
  for (int y = 0; y < 10; ++y) a.RawRow(y)[0] = a.RawRow(y)[1] = kRed;
  ui::TSurface b = std::move(a);
  EXPECT_TRUE(AreaIs(b, ui::TRect{0, 0, 2, 10}, kRed));
  EXPECT_TRUE(AreaIs(b, ui::TRect{2, 0, 20, 10}, 0x00FF00));
  EXPECT_EQ(a.Width(), 0);
}

// A bevel covers every edge pixel but one corner: that remnant is filled at once, so that later
// drawing has nothing pending to check against.
TEST(Surface, SmallRemnantOfThePendingFillIsFilledAtOnce) {
  ui::TSurface s(169, 65, 0x00FF00);
  s.Cover(ui::TRect{1, 1, 168, 64});  // the inside
  s.Cover(ui::TRect{0, 1, 1, 65});    // the edges as a bevel draws them
  s.Cover(ui::TRect{0, 0, 168, 1});   // (all but the top-right corner)
  s.Cover(ui::TRect{1, 64, 168, 65});
  EXPECT_TRUE(s.HasPending()) << "the right column is large enough to wait";
  s.Cover(ui::TRect{168, 1, 169, 65});
  EXPECT_FALSE(s.HasPending());
  EXPECT_EQ(s.RawRow(0)[168], 0x00FF00u) << "the corner holds the fill";
}

// Through the canvas and bitmaps: partial backgrounds, a bitmap drawn onto its own canvas and a
// transparent bitmap, each while part of a new bitmap is still unwritten.
TEST(Surface, DrawingOnANewBitmapShowsWhiteWhereNothingWasDrawn) {
  ui::TBitmap b;
  b.SetSize(20, 10);
  b.Canvas().Brush().SetColor(ui::clRed);
  b.Canvas().FillRect(ui::TRect{0, 0, 8, 10});
  b.Canvas().Draw(10, 0, &b);  // its own left part, from a snapshot
  EXPECT_TRUE(AreaIs(b.Surface(), ui::TRect{0, 0, 8, 10}, kRed));
  EXPECT_TRUE(AreaIs(b.Surface(), ui::TRect{8, 0, 10, 10}, kWhite));
  EXPECT_TRUE(AreaIs(b.Surface(), ui::TRect{10, 0, 18, 10}, kRed));
  EXPECT_TRUE(AreaIs(b.Surface(), ui::TRect{18, 0, 20, 10}, kWhite));

  ui::TBitmap sprite;  // transparent: its bottom-left colour, white, is left out
  sprite.SetSize(4, 4);
  sprite.Canvas().SetPixels(1, 1, ui::clBlue);
  sprite.SetTransparent(true);
  ui::TBitmap target;
  target.SetSize(6, 6);
  target.Canvas().Draw(1, 1, &sprite);
  EXPECT_EQ(target.Surface().Pixel(2, 2), 0x0000FFu);
  EXPECT_TRUE(AreaIs(target.Surface(), ui::TRect{0, 0, 2, 6}, kWhite));
  EXPECT_TRUE(AreaIs(target.Surface(), ui::TRect{3, 0, 6, 6}, kWhite));
  EXPECT_EQ(target.Canvas().Pixels(4, 4), ui::clWhite);
}

// Surfaces made and dropped on several threads at once, some released on a thread other than
// the one that made them: each new surface reads as its own fill, never as a block another
// thread is still painting or painted before.
TEST(Surface, BlocksPassBetweenThreadsIntact) {
  constexpr int kThreads = 4;
  std::vector<std::unique_ptr<ui::TSurface>> handed(kThreads);
  std::atomic<int> bad{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      const std::uint32_t mine = 0x010101u * static_cast<std::uint32_t>(t + 1);
      for (int i = 0; i < 300; ++i) {
        ui::TSurface s(29, 13, mine);
        s.Prepare(ui::TRect{0, 0, 29, 13});
        if (!AreaIs(s, ui::TRect{0, 0, 29, 13}, mine)) ++bad;
        for (int y = 0; y < 13; ++y)
          for (int x = 0; x < 29; ++x) s.RawRow(y)[x] = kRed;
      }
      handed[t] = std::make_unique<ui::TSurface>(29, 13, mine);  // released on the main thread
    });
  for (std::thread& t : threads) t.join();
  handed.clear();
  EXPECT_EQ(bad, 0);
  ui::TSurface after(29, 13);
  EXPECT_TRUE(AreaIs(after, ui::TRect{0, 0, 29, 13}, kWhite));
}

// A surface in a static object is released after the thread's own stores are gone; the program
// must still end cleanly. The store first holds one list at full capacity, so handing a list to
// it after its end would reallocate freed memory.
TEST(SurfaceDeathTest, SurfaceReleasedAtProgramEndExitsCleanly) {
  EXPECT_EXIT(
      {
        static ui::TSurface kept(4, 4);
        kept.DeferFill(ui::TRect{0, 0, 2, 2}, kRed);  // takes a list
        {
          ui::TSurface passing(4, 4);
          passing.DeferFill(ui::TRect{0, 0, 2, 2}, kRed);
        }  // hands its list to the store
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
