// TPaintRecorder: a picture kept as its paints (solid fills, copies of shared sources, the
// pixels of texts) instead of pixels. Whatever reads it, whether its own finished surface or a
// target it is replayed into, sees what painting each at once would have left; and a source it
// copied from may change or go away at any time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "FailingAllocations.h"
#include "SurfaceAssert.h"
#include "rtl/Exceptions.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/PaintRecorder.h"
#include "ui/graphics/Raster.h"
#include "ui/graphics/Surface.h"

namespace {

using surface_test::AreaIs;
using surface_test::MatchesModel;
using Model = surface_test::PixelModel;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// A source whose every pixel differs, so a copy from the wrong place shows.
std::shared_ptr<ui::TSurface> Numbered(int w, int h) {
  auto s = std::make_shared<ui::TSurface>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s->Row(y)[x] = 0x100000u + static_cast<std::uint32_t>(y * w + x);
  return s;
}

// A w × h tile bitmap whose colour steps along each row and column, drawn through its canvas.
void PaintTile(ui::TBitmap& tile, int w, int h, int base, int step_x, int step_y) {
  tile.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      tile.Canvas().SetPixels(x, y, static_cast<ui::TColor>(base + x * step_x + y * step_y));
}

ui::TRect RandomArea(std::mt19937& rng, int w, int h) {
  const int l = static_cast<int>(rng() % w), t = static_cast<int>(rng() % h);
  const int r = l + 1 + static_cast<int>(rng() % (w - l));
  const int b = t + 1 + static_cast<int>(rng() % (h - t));
  // Whole columns and rows often, as bars and edges are.
  switch (rng() % 4) {
    case 0:
      return ui::TRect{l, t, l + 1, b};
    case 1:
      return ui::TRect{l, t, r, t + 1};
    default:
      return ui::TRect{l, t, r, b};
  }
}

std::shared_ptr<const ui::TPixelSet> Shared(std::vector<ui::TGlyphPixel> pixels) {
  return std::make_shared<const ui::TPixelSet>(std::move(pixels));
}

// Random fills, copies (some keyed) and sets of single pixels (as a glyph's), many more than the
// white start's few rectangles, now and then more than the recorder holds in place, and now and
// then a fill over everything; then the picture finished and read, or replayed into a larger
// target at an offset, whole or cut by the target's edge, or a copy of the recording replayed.
// Each agrees with painting at once.
TEST(PaintRecorder, PaintsAgreeWithPaintingAtOnceFinishedOrReplayed) {
  std::mt19937 rng(11);
  const std::shared_ptr<const ui::TSurface> source = Numbered(23, 17);
  for (int round = 0; round < 90; ++round) {
    const int w = 1 + static_cast<int>(rng() % 30), h = 1 + static_cast<int>(rng() % 20);
    ui::TSharedPixels finished;
    ui::TPaintRecorder r;
    r.Start(w, h, finished);
    Model m(w, h, kWhite);
    const int ops = static_cast<int>(rng() % (round % 5 == 0 ? 200 : 40));
    for (int op = 0; op < ops; ++op) {
      ui::TRect a = RandomArea(rng, w, h);
      const unsigned kind = rng() % 4;
      if (kind != 1 && rng() % 10 == 0) a = ui::TRect{0, 0, w, h};
      if (kind == 1) {
        // Some of the pixels of the area, in any order, now and then one twice.
        std::vector<ui::TGlyphPixel> set;
        const std::uint32_t colour = 0x030201u * static_cast<std::uint32_t>(op + 1);
        for (int y = a.Top; y < a.Bottom; ++y)
          for (int x = a.Left; x < a.Right; ++x)
            if (rng() % 3 != 0) {
              set.push_back(
                  {static_cast<std::int16_t>(x - a.Left), static_cast<std::int16_t>(y - a.Top)});
              if (rng() % 8 == 0) set.push_back(set.back());
              m.At(x, y) = colour;
            }
        if (set.empty()) continue;
        std::shuffle(set.begin(), set.end(), rng);
        r.Dots(a, ui::TPoint{a.Left, a.Top}, Shared(std::move(set)), colour);
      } else if (kind == 0) {
        // From a place of the source that holds the whole area; keyed now and then.
        a.Right = std::min(a.Right, a.Left + 23);
        a.Bottom = std::min(a.Bottom, a.Top + 17);
        const int sx = static_cast<int>(rng() % (24 - (a.Right - a.Left)));
        const int sy = static_cast<int>(rng() % (18 - (a.Bottom - a.Top)));
        const bool keyed = rng() % 4 == 0;
        const std::uint32_t key = source->Pixel(sx, sy);
        r.Copy(a, source, sx - a.Left, sy - a.Top, keyed, key);
        for (int y = a.Top; y < a.Bottom; ++y)
          for (int x = a.Left; x < a.Right; ++x) {
            const std::uint32_t p = source->Pixel(x + sx - a.Left, y + sy - a.Top);
            if (!keyed || p != key) m.At(x, y) = p;
          }
      } else {
        const std::uint32_t colour = 0x010203u * static_cast<std::uint32_t>(op + 1);
        r.Fill(a, colour, ui::pmCopy, ui::bsSolid);
        for (int y = a.Top; y < a.Bottom; ++y)
          for (int x = a.Left; x < a.Right; ++x) m.At(x, y) = colour;
      }
    }
    ASSERT_TRUE(r.Recording()) << "every paint above is recorded";
    switch (round % 4) {
      case 0:
        r.Finish();
        ASSERT_FALSE(r.Recording());
        ASSERT_TRUE(MatchesModel(finished.Surface(), m)) << "round " << round;
        break;
      case 1: {  // wholly inside the target
        ui::TSurface target(w + 6, h + 4, kBlue);
        ui::TSurfaceRaster onto(target);
        r.ReplayInto(onto, ui::TRect{3, 2, 3 + w, 2 + h}, -3, -2);
        ASSERT_TRUE(r.Recording()) << "replaying leaves the recording as it is";
        ASSERT_TRUE(MatchesModel(target, m, 3, 2)) << "round " << round;
        ASSERT_TRUE(AreaIs(target, ui::TRect{0, 0, w + 6, 2}, kBlue));
        r.Finish();
        ASSERT_TRUE(MatchesModel(finished.Surface(), m)) << "round " << round << ", finished after";
        break;
      }
      case 2: {  // a copy, replayed after the original is gone
        auto copy = std::make_unique<ui::TPaintRecorder>(r);
        r.Drop();
        ui::TSurface target(w, h, kBlue);
        ui::TSurfaceRaster onto(target);
        copy->ReplayInto(onto, ui::TRect{0, 0, w, h}, 0, 0);
        ASSERT_TRUE(MatchesModel(target, m)) << "round " << round << ", a copy";
        break;
      }
      default: {  // into a box of the target that cuts it on every side
        ui::TSurface target(w + 4, h + 4, kBlue);
        ui::TSurfaceRaster onto(target);
        const ui::TRect box{2 + w / 4, 2 + h / 4, 2 + w - w / 4, 2 + h - h / 4};
        if (!box.IsEmpty()) r.ReplayInto(onto, box, -2, -2);
        for (int y = 0; y < h + 4; ++y)
          for (int x = 0; x < w + 4; ++x)
            ASSERT_EQ(target.Pixel(x, y), box.Contains(x, y) ? m.At(x - 2, y - 2) : kBlue)
                << "round " << round << " (" << x << ", " << y << ")";
      }
    }
  }
}

// A set of single pixels is not opaque: whatever lies between them, the white start or an
// earlier paint, still shows, also when the set's box is the whole picture.
TEST(PaintRecorder, PixelsOfATextLeaveWhatLiesBetweenThem) {
  std::vector<ui::TGlyphPixel> pixels;
  for (std::int16_t i = 0; i < 10; ++i) pixels.push_back({i, i});
  const auto diagonal = Shared(pixels);
  pixels.resize(8);
  const auto shorter = Shared(pixels);
  for (const bool filled : {false, true}) {
    ui::TSharedPixels finished;
    ui::TPaintRecorder r;
    r.Start(10, 10, finished);
    Model m(10, 10, filled ? kRed : kWhite);
    if (filled) r.Fill(ui::TRect{0, 0, 10, 10}, kRed, ui::pmCopy, ui::bsSolid);
    r.Dots(ui::TRect{0, 0, 10, 10}, ui::TPoint{0, 0}, diagonal, kBlue);
    r.Dots(ui::TRect{2, 0, 10, 8}, ui::TPoint{2, 0}, shorter, kBlue);
    for (int i = 0; i < 10; ++i) m.At(i, i) = kBlue;
    for (int i = 0; i < 8; ++i) m.At(i + 2, i) = kBlue;
    ui::TSurface target(10, 10, kBlue);
    ui::TSurfaceRaster onto(target);
    r.ReplayInto(onto, ui::TRect{0, 0, 10, 10}, 0, 0);
    EXPECT_TRUE(MatchesModel(target, m)) << "replayed, filled first: " << filled;
    r.Finish();
    EXPECT_TRUE(MatchesModel(finished.Surface(), m)) << "finished, filled first: " << filled;
  }
}

// A recording that copied from a bitmap keeps what the bitmap held then, whether the bitmap is
// then drawn on, resized, given other pixels, or freed.
TEST(PaintRecorder, CopiedSourceMayChangeOrGoAwayAfterwards) {
  enum Change { kDrawnOn, kResized, kAssigned, kLoaded, kFreed };
  for (Change change : {kDrawnOn, kResized, kAssigned, kLoaded, kFreed}) {
    SCOPED_TRACE(change);
    auto source = std::make_unique<ui::TBitmap>();
    source->SetPixels(*Numbered(8, 8));
    const std::uint32_t before = source->Surface().Pixel(2, 3);
    const std::vector<std::uint8_t> file = [] {
      ui::TBitmap red;
      red.SetPixels(ui::TSurface(8, 8, kRed));
      return red.SaveToData();
    }();
    ui::TBitmap picture;
    picture.Compose(8, 8);
    picture.Canvas().Draw(0, 0, source.get());
    ASSERT_TRUE(picture.Composing());
    switch (change) {
      case kDrawnOn:
        source->Canvas().Brush().SetColor(ui::clRed);
        source->Canvas().FillRect(ui::TRect{0, 0, 8, 8});
        EXPECT_EQ(source->Surface().Pixel(2, 3), kRed);
        break;
      case kResized:
        source->SetSize(4, 4);
        break;
      case kAssigned:
        source->SetPixels(ui::TSurface(8, 8, kRed));
        break;
      case kLoaded:
        source->LoadFromData(file);
        break;
      case kFreed:
        source.reset();
        break;
    }
    ui::TSurface target(8, 8);
    ui::TSurfaceCanvas onto(target);
    onto.Draw(0, 0, &picture);
    EXPECT_EQ(target.Pixel(2, 3), before);
    EXPECT_EQ(picture.Surface().Pixel(2, 3), before);
  }
}

// Copies of rows of every length around the copy's piece sizes, from a narrower and from a wider
// source, and starting at each pixel of a 32-byte piece, land exactly in their box: nothing of
// the row before or after changes.
TEST(PaintRecorder, CopiedRowsOfAnyLengthStayInTheirBox) {
  for (const int n : {1, 7, 8, 9, 15, 16, 17, 57, 64, 65, 255, 256, 257, 300}) {
    for (const int source_w : {n + 3, 2 * n + 40}) {
      for (int lead = 0; lead < 8; ++lead) {
        SCOPED_TRACE(testing::Message() << n << " pixels a row, from a source " << source_w
                                        << " wide, " << lead << " pixels in");
        const auto source = Numbered(source_w, 5);
        ui::TSharedPixels finished;
        ui::TPaintRecorder r;
        r.Start(n, 4, finished);
        r.Copy(ui::TRect{0, 0, n, 4}, source, 2, 1, false, 0);
        // Rows a whole number of pieces long: every row starts `lead` pixels into a piece.
        const int target_w = (n + lead + 3 + 7) / 8 * 8;
        ui::TSurface target(target_w, 7, kBlue);
        ui::TSurfaceRaster onto(target);
        const ui::TRect box{lead, 1, lead + n, 5};
        r.ReplayInto(onto, box, -lead, -1);
        for (int y = 0; y < 7; ++y)
          for (int x = 0; x < target_w; ++x)
            // Target (x, y) takes the picture's (x - lead, y - 1), which took the source's
            // (x - lead + 2, y).
            ASSERT_EQ(target.Pixel(x, y),
                      box.Contains(x, y) ? source->Pixel(x - lead + 2, y) : kBlue)
                << "(" << x << ", " << y << ")";
        r.Finish();
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < n; ++x)
            ASSERT_EQ(finished.Surface().Pixel(x, y), source->Pixel(x + 2, y + 1));
      }
    }
  }
}

// Rows of copies over the same rows, as a row of tiles is, land as each copy alone would, later
// ones over earlier ones: pieces of every width class (under 32 bytes, under 64, up to 1024 and
// beyond), from two sources, overlapping now and then, more of them than go in one band, over
// a number of rows that is not a multiple of the rows copied at a time; replayed whole and cut.
TEST(PaintRecorder, CopiesSideBySideLandAsEachAloneWould) {
  std::mt19937 rng(7);
  const std::shared_ptr<const ui::TSurface> sources[] = {Numbered(400, 30), Numbered(70, 30)};
  for (int round = 0; round < 40; ++round) {
    const int h = 1 + static_cast<int>(rng() % 19), top = static_cast<int>(rng() % 4);
    const int count = 1 + static_cast<int>(rng() % (round % 4 == 0 ? 40 : 6));
    struct Piece {
      int left, width, source, sx, sy;
    };
    std::vector<Piece> pieces;
    int x = 0;
    for (int i = 0; i < count; ++i) {
      const int source = static_cast<int>(rng() % 2);
      const int widths[] = {1, 5, 9, 15, 40, 100, 300, 390};
      const int width = std::min(widths[rng() % 8], sources[source]->Width());
      const int left = std::max(0, x - static_cast<int>(rng() % 3 == 0 ? rng() % 12 : 0));
      pieces.push_back({left, width, source,
                        static_cast<int>(rng() % (sources[source]->Width() - width + 1)),
                        static_cast<int>(rng() % (30 - top - h + 1))});
      x = std::max(x, left + width);
    }
    const int w = x;
    ui::TSharedPixels finished;
    ui::TPaintRecorder r;
    r.Start(w, top + h, finished);
    Model m(w, top + h, kWhite);
    for (const Piece& p : pieces) {
      r.Copy(ui::TRect{p.left, top, p.left + p.width, top + h}, sources[p.source], p.sx - p.left,
             p.sy - top, false, 0);
      for (int y = top; y < top + h; ++y)
        for (int px = p.left; px < p.left + p.width; ++px)
          m.At(px, y) = sources[p.source]->Pixel(p.sx + px - p.left, p.sy + y - top);
    }
    ASSERT_TRUE(r.Recording());
    ui::TSurface target(w + 5, top + h + 3, kBlue);
    ui::TSurfaceRaster onto(target);
    const bool cut = round % 2 == 1;
    const ui::TRect box =
        cut ? ui::TRect{2 + w / 3, 1, 2 + w, 1 + top + h} : ui::TRect{2, 1, 2 + w, 1 + top + h};
    r.ReplayInto(onto, box, -2, -1);
    for (int y = 0; y < top + h + 3; ++y)
      for (int px = 0; px < w + 5; ++px)
        ASSERT_EQ(target.Pixel(px, y), box.Contains(px, y) ? m.At(px - 2, y - 1) : kBlue)
            << "round " << round << " (" << px << ", " << y << ")";
  }
}

// A paint of another kind (a raster operation, a hatch, single pixels, a read) finishes the
// picture first and lands on it; so does a paint past the bound of the list.
TEST(PaintRecorder, OtherPaintsAndLongListsFinishThePictureFirst) {
  struct Case {
    const char* name;
    void (*paint)(ui::TRaster&);
    std::uint32_t at_4_4;
  };
  const Case cases[] = {
      {"xor",
       [](ui::TRaster& r) {
         r.Fill(ui::TRect{0, 0, 10, 10}, 0xFFFFFF, ui::pmXor, ui::bsSolid);
       },
       0x00FFFF},
      {"hatch",
       [](ui::TRaster& r) {
         r.Fill(ui::TRect{0, 0, 10, 10}, kBlue, ui::pmCopy, ui::bsCross);
       },
       kRed},
      {"pixels",
       [](ui::TRaster& r) {
         const ui::TPoint p[] = {{4, 4}};
         r.Plot(p, kBlue, ui::pmCopy);
       },
       kBlue},
      {"read", [](ui::TRaster& r) { EXPECT_EQ(r.Read(4, 4), kRed); }, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::TSharedPixels finished;
    ui::TPaintRecorder r;
    r.Start(10, 10, finished);
    r.Fill(ui::TRect{0, 0, 10, 5}, kRed, ui::pmCopy, ui::bsSolid);
    c.paint(r);
    EXPECT_FALSE(r.Recording());
    EXPECT_EQ(finished.Surface().Pixel(4, 4), c.at_4_4);
    EXPECT_EQ(finished.Surface().Pixel(4, 9), c.name == std::string("xor") ? 0u : kWhite);
  }

  ui::TSharedPixels tall;
  ui::TPaintRecorder r;
  const int rows = static_cast<int>(ui::TPaintRecorder::kMaxPaints) + 10;
  r.Start(3, rows, tall);
  for (int y = 0; y < rows; ++y) {
    // A bitmap's canvas turns to its pixels once the picture is finished.
    ui::TRaster& target = r.Recording() ? static_cast<ui::TRaster&>(r) : tall;
    target.Fill(ui::TRect{1, y, 2, y + 1}, 0x000100u * (y % 200), ui::pmCopy, ui::bsSolid);
  }
  EXPECT_FALSE(r.Recording()) << "the list is bounded";
  for (int y : {0, 4095, 65535, 65536, rows - 1})
    EXPECT_EQ(tall.Surface().Pixel(1, y), 0x000100u * (y % 200));
  EXPECT_EQ(tall.Surface().Pixel(0, rows - 1), kWhite);
}

// A copy that cannot keep its source alive (out of memory) is not recorded, and leaves what was
// painted before as it was, also when the copy would have covered the whole picture.
TEST(PaintRecorder, ACopyThatCannotKeepItsSourceChangesNothing) {
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "over the whole picture" : "over a part");
    ui::TSharedPixels finished;
    ui::TPaintRecorder r;
    r.Start(10, 10, finished);
    r.Fill(ui::TRect{0, 0, 10, 5}, kRed, ui::pmCopy, ui::bsSolid);
    // The first sources are kept in place; the next one needs memory.
    std::vector<std::shared_ptr<ui::TSurface>> sources;
    for (int i = 0; i < 4; ++i) {
      sources.push_back(Numbered(10, 10));
      r.Copy(ui::TRect{i, 9, i + 1, 10}, sources.back(), 0, 0, false, 0);
    }
    const auto last = Numbered(10, 10);
    const ui::TRect box = whole ? ui::TRect{0, 0, 10, 10} : ui::TRect{0, 0, 10, 2};
    test_support::FailAllocation(1);
    EXPECT_THROW(r.Copy(box, last, 0, 0, false, 0), rtl::EOutOfMemory);
    EXPECT_TRUE(test_support::StopFailingAllocations());
    EXPECT_TRUE(r.Recording());
    r.Finish();
    EXPECT_EQ(finished.Surface().Pixel(4, 0), kRed);
    EXPECT_EQ(finished.Surface().Pixel(4, 7), kWhite);
    EXPECT_EQ(finished.Surface().Pixel(2, 9), sources[2]->Pixel(2, 9));
  }
}

// A new size keeps what was painted where it lies; what the picture gains is white.
TEST(PaintRecorder, NewSizeKeepsThePaintsAndWhitensWhatItGains) {
  ui::TSharedPixels finished;
  ui::TPaintRecorder r;
  r.Start(6, 0, finished);
  r.SetSize(6, 4);
  r.Fill(ui::TRect{0, 0, 6, 4}, kRed, ui::pmCopy, ui::bsSolid);
  r.Fill(ui::TRect{2, 1, 3, 3}, kBlue, ui::pmCopy, ui::bsSolid);
  r.SetSize(3, 8);
  r.SetSize(9, 8);
  r.Finish();
  Model m(9, 8, kWhite);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) m.At(x, y) = kRed;
  m.At(2, 1) = m.At(2, 2) = kBlue;
  EXPECT_TRUE(MatchesModel(finished.Surface(), m));
}

// Through the canvas: the picture of a graph (a tile background, edges, bars, a lone pixel, a
// line) drawn on a composed bitmap and copied onto a form's surface, against the same drawing on
// a bitmap with pixels, which paints at once; also drawn onto another composed bitmap, onto
// itself, and after the tile bitmap was drawn on.
TEST(PaintRecorder, GraphPictureIsTheSameDeferredOrPaintedAtOnce) {
  ui::TBitmap tile;
  PaintTile(tile, 7, 5, 0x102030, 0x10, 0x1000);
  auto draw = [&](ui::TBitmap& b) {
    ui::TCanvas& c = b.Canvas();
    for (int y = -2; y < 12; y += 5)
      for (int x = -3; x < 20; x += 7) c.Draw(x, y, &tile);
    c.Pen().SetColor(ui::clBtnHighlight);
    c.MoveTo(0, 11);
    c.LineTo(0, 0);
    c.LineTo(19, 0);
    c.Pen().SetColor(ui::clRed);
    for (int x = 2; x < 18; x += 2) {
      c.MoveTo(x, 6);
      c.LineTo(x, x % 4 == 0 ? 1 : 11);
    }
    c.SetPixels(3, 6, ui::clBlue);
    c.Pen().SetColor(ui::clBlack);
    c.MoveTo(0, 4);
    c.LineTo(20, 4);
  };
  ui::TBitmap eager;
  eager.SetSize(20, 12);
  draw(eager);
  ui::TBitmap deferred;
  deferred.Compose(20, 12);
  draw(deferred);
  ASSERT_TRUE(deferred.Composing());

  ui::TSurface form(30, 20, kBlue);
  ui::TSurfaceCanvas on_form(form);
  on_form.Draw(5, 6, &deferred);
  EXPECT_TRUE(deferred.Composing()) << "replayed into the form, not written";
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(form.Pixel(x + 5, y + 6), eager.Surface().Pixel(x, y)) << x << ", " << y;
  EXPECT_TRUE(AreaIs(form, ui::TRect{0, 0, 30, 6}, kBlue));
  EXPECT_TRUE(AreaIs(form, ui::TRect{25, 6, 30, 20}, kBlue));

  ui::TBitmap other;  // composed too: it copies the picture as it is now
  other.Compose(20, 12);
  other.Canvas().Draw(-4, 0, &deferred);
  deferred.Canvas().Draw(10, 0, &deferred);  // onto itself
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) {
      const std::uint32_t left = eager.Surface().Pixel(x < 10 ? x : x - 10, y);
      ASSERT_EQ(deferred.Surface().Pixel(x, y), left) << x << ", " << y;
      if (x < 16) {
        ASSERT_EQ(other.Surface().Pixel(x, y), eager.Surface().Pixel(x + 4, y));
      }
    }

  ui::TBitmap before_change;
  before_change.Compose(20, 12);
  draw(before_change);
  tile.Canvas().Brush().SetColor(ui::clLime);
  tile.Canvas().FillRect(ui::TRect{0, 0, 7, 5});
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(before_change.Surface().Pixel(x, y), eager.Surface().Pixel(x, y)) << x << ", " << y;
}

// Texts on a composed bitmap join its recording glyph by glyph: over a tile background, with a
// clear and a solid brush, underlined, and one cut by the bitmap's edge. Copied to a form whole or
// cut by the form's edges, and read back, the picture is the one painted at once.
TEST(PaintRecorder, TextsOnANewBitmapLandWhereTextsPaintedAtOnceDo) {
  ui::TBitmap tile;
  PaintTile(tile, 9, 7, 0x203040, 0x11, 0x1100);
  auto draw = [&](ui::TBitmap& b, bool cut) {
    ui::TCanvas& c = b.Canvas();
    for (int y = 0; y < 41; y += 7)
      for (int x = 0; x < 57; x += 9) c.Draw(x, y, &tile);
    c.Font().SetColor(ui::clRed);
    c.Brush().SetStyle(ui::bsClear);
    c.TextOut(3, 0, "sin(x)");
    c.TextOut(10, 14, "-0.42");
    c.Font().SetStyle(ui::TFontStyles{ui::fsUnderline});
    c.Font().SetColor(ui::clNavy);
    c.TextOut(2, 27, "Wg|");
    c.Font().SetStyle(ui::TFontStyles{});
    c.Brush().SetStyle(ui::bsSolid);
    c.Brush().SetColor(ui::clYellow);
    c.TextOut(30, 27, "Ay");
    if (cut) c.TextOut(40, 2, "AfterString");
  };
  for (const bool cut : {false, true}) {
    ui::TBitmap eager, deferred;
    eager.SetSize(57, 41);
    deferred.Compose(57, 41);
    draw(eager, cut);
    draw(deferred, cut);
    EXPECT_TRUE(deferred.Composing()) << "glyphs cut by the edge are recorded too";
    for (const ui::TPoint at : {ui::TPoint{5, 6}, ui::TPoint{-20, -9}, ui::TPoint{30, 25}}) {
      ui::TSurface form(70, 50, kBlue);
      ui::TSurfaceCanvas on_form(form);
      on_form.Draw(at.X, at.Y, &deferred);
      for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 70; ++x) {
          const int bx = x - at.X, by = y - at.Y;
          const bool inside = bx >= 0 && bx < 57 && by >= 0 && by < 41;
          ASSERT_EQ(form.Pixel(x, y), inside ? eager.Surface().Pixel(bx, by) : kBlue)
              << "at " << at.X << ", " << at.Y << ": " << x << ", " << y;
        }
    }
    for (int y = 0; y < 41; ++y)
      for (int x = 0; x < 57; ++x)
        ASSERT_EQ(deferred.Surface().Pixel(x, y), eager.Surface().Pixel(x, y)) << x << ", " << y;
  }
}

// Lines on a composed bitmap are recorded by a path of their own; they land where the same lines on
// a plain surface do: the end point left out, any direction, cut at every edge, ends far
// outside and at the limits of 32 bits, lines of no length, and pens that are not recorded.
TEST(PaintRecorder, LinesOnANewBitmapLandWhereLinesOnASurfaceDo) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  struct Line {
    int x0, y0, x1, y1;
  };
  std::vector<Line> lines = {{0, 0, 0, 9},       {3, 9, 3, 0},          {0, 0, 13, 0},
                             {12, 5, 0, 5},      {12, 0, 12, 9},        {0, 8, 13, 8},
                             {4, 4, 4, 4},       {-5, 2, 30, 2},        {6, -7, 6, 40},
                             {13, 0, 13, 9},     {0, 9, 13, 9},         {-1, 3, -1, 8},
                             {5, kMax, 5, 0},    {5, kMin, 5, kMax},    {kMax, 1, 0, 1},
                             {kMin, 6, kMax, 6}, {7, kMax, 7, kMax - 3}};
  std::mt19937 rng(5);
  for (int i = 0; i < 200; ++i) {
    auto coord = [&] { return static_cast<int>(rng() % 20) - 3; };
    const int x = coord(), y = coord();
    lines.push_back(rng() % 2 ? Line{x, y, x, coord()} : Line{x, y, coord(), y});
  }
  for (const ui::TPenStyle style : {ui::psSolid, ui::psDot}) {
    ui::TBitmap bitmap;
    bitmap.Compose(13, 9);
    ui::TSurface plain(13, 9, kWhite);
    ui::TSurfaceCanvas at_once(plain);
    int n = 0;
    auto draw = [&](const Line& l) {
      const auto colour = static_cast<ui::TColor>(0x010203 * (1 + n++ % 60));
      for (ui::TCanvas* c : {&bitmap.Canvas(), static_cast<ui::TCanvas*>(&at_once)}) {
        c->Pen().SetStyle(style);
        c->Pen().SetColor(colour);
        c->MoveTo(l.x0, l.y0);
        c->LineTo(l.x1, l.y1);
        ASSERT_EQ(c->PenPos(), (ui::TPoint{l.x1, l.y1}));
      }
    };
    for (const Line& l : lines) draw(l);
    EXPECT_EQ(bitmap.Composing(), style == ui::psSolid);
    // A slanted line ends the recording; the lines after it are painted at once.
    for (const Line& l : {Line{2, 3, 9, 7}, Line{9, 1, 2, 8}, Line{1, 1, 1, 8}, Line{0, 2, 13, 2}})
      draw(l);
    EXPECT_FALSE(bitmap.Composing());
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 13; ++x)
        ASSERT_EQ(bitmap.Surface().Pixel(x, y), plain.Pixel(x, y)) << x << ", " << y;
  }
}

}  // namespace
