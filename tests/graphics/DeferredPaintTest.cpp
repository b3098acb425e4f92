// Paints a new surface keeps as a list (solid fills, copies of other surfaces, the pixels of
// texts): whatever reads them, whether the surface itself or a target it is composed into, sees
// what painting each at once would have left; and a surface it copied from may change or go
// away at any time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <random>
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
constexpr std::uint32_t kBlue = 0x0000FF;

// A source whose every pixel differs, so a copy from the wrong place shows.
ui::TSurface Numbered(int w, int h) {
  ui::TSurface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.Row(y)[x] = 0x100000u + static_cast<std::uint32_t>(y * w + x);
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

// Random fills, copies and sets of single pixels (as a glyph's), many more than the pending
// fill's few rectangles and now and then a fill over everything; then the surface read by
// itself, or composed into a larger target at an offset, whole or cut by the target's edge.
// Each agrees with painting at once.
TEST(DeferredPaint, ListAgreesWithPaintingAtOnceReadOrComposed) {
  std::mt19937 rng(11);
  const ui::TSurface source = Numbered(23, 17);
  std::deque<ui::TPixelSet> sets;  // outlive the lists that name them
  for (int round = 0; round < 90; ++round) {
    const int w = 1 + static_cast<int>(rng() % 30), h = 1 + static_cast<int>(rng() % 20);
    ui::TSurface s(w, h);
    Model m(w, h, kWhite);
    const int ops = static_cast<int>(rng() % 40);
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
        std::shuffle(set.begin(), set.end(), rng);
        ASSERT_TRUE(s.DeferDots(a, sets.emplace_back(std::move(set)), colour));
      } else if (kind == 0) {
        // From a place of the source that holds the whole area.
        a.Right = std::min(a.Right, a.Left + 23);
        a.Bottom = std::min(a.Bottom, a.Top + 17);
        const int sx = static_cast<int>(rng() % (24 - (a.Right - a.Left)));
        const int sy = static_cast<int>(rng() % (18 - (a.Bottom - a.Top)));
        ASSERT_TRUE(s.DeferCopy(a, source, sx - a.Left, sy - a.Top));
        for (int y = a.Top; y < a.Bottom; ++y)
          for (int x = a.Left; x < a.Right; ++x)
            m.At(x, y) = source.Pixel(x + sx - a.Left, y + sy - a.Top);
      } else {
        const std::uint32_t colour = 0x010203u * static_cast<std::uint32_t>(op + 1);
        ASSERT_TRUE(s.DeferFill(a, colour));
        for (int y = a.Top; y < a.Bottom; ++y)
          for (int x = a.Left; x < a.Right; ++x) m.At(x, y) = colour;
      }
    }
    switch (round % 3) {
      case 0:
        ASSERT_TRUE(MatchesModel(s, m)) << "round " << round;
        break;
      case 1: {  // wholly inside the target
        ui::TSurface target(w + 6, h + 4, kBlue);
        const ui::TRect box{3, 2, 3 + w, 2 + h};
        target.Cover(box);
        s.ComposeInto(target, box, -3, -2);
        ASSERT_TRUE(s.Deferred() || ops == 0) << "composing leaves the list as it is";
        ASSERT_TRUE(MatchesModel(target, m, 3, 2)) << "round " << round;
        ASSERT_TRUE(AreaIs(target, ui::TRect{0, 0, w + 6, 2}, kBlue));
        ASSERT_TRUE(MatchesModel(s, m)) << "round " << round << ", read after composing";
        break;
      }
      default: {  // into a box of the target that cuts it on every side
        ui::TSurface target(w + 4, h + 4, kBlue);
        (void)target.Pixel(0, 0);  // written: a stray pixel outside the box would stay
        const ui::TRect box{2 + w / 4, 2 + h / 4, 2 + w - w / 4, 2 + h - h / 4};
        target.Cover(box);
        s.ComposeInto(target, box, -2, -2);
        for (int y = 0; y < h + 4; ++y)
          for (int x = 0; x < w + 4; ++x)
            ASSERT_EQ(target.Pixel(x, y), box.Contains(x, y) ? m.At(x - 2, y - 2) : kBlue)
                << "round " << round << " (" << x << ", " << y << ")";
      }
    }
  }
}

// A set of single pixels is not opaque: whatever lies between them, the pending fill or an
// earlier paint, still shows, also when the set's box is the whole surface.
TEST(DeferredPaint, PixelsOfATextLeaveWhatLiesBetweenThem) {
  std::vector<ui::TGlyphPixel> pixels;
  for (std::int16_t i = 0; i < 10; ++i) pixels.push_back({i, i});
  const ui::TPixelSet diagonal(pixels);
  pixels.resize(8);
  const ui::TPixelSet shorter(pixels);
  for (const bool filled : {false, true}) {
    ui::TSurface s(10, 10);
    Model m(10, 10, kWhite);
    if (filled) {
      ASSERT_TRUE(s.DeferFill(ui::TRect{0, 0, 10, 10}, kRed));
      m = Model(10, 10, kRed);
    }
    ASSERT_TRUE(s.DeferDots(ui::TRect{0, 0, 10, 10}, diagonal, kBlue));
    ASSERT_TRUE(s.DeferDots(ui::TRect{2, 0, 10, 8}, shorter, kBlue));
    for (int i = 0; i < 10; ++i) m.At(i, i) = kBlue;
    for (int i = 0; i < 8; ++i) m.At(i + 2, i) = kBlue;
    ui::TSurface target(10, 10, kBlue);
    target.Cover(ui::TRect{0, 0, 10, 10});
    s.ComposeInto(target, ui::TRect{0, 0, 10, 10}, 0, 0);
    EXPECT_TRUE(MatchesModel(target, m)) << "composed, filled first: " << filled;
    EXPECT_TRUE(MatchesModel(s, m)) << "read, filled first: " << filled;
  }
}

// A list that copied from a surface keeps what the surface held then, whether the surface is
// then drawn on, resized, given another's pixels or freed.
TEST(DeferredPaint, CopiedSourceMayChangeOrGoAwayAfterwards) {
  enum Change { kDrawnOn, kResized, kAssigned, kMovedFrom, kFreed };
  for (Change change : {kDrawnOn, kResized, kAssigned, kMovedFrom, kFreed}) {
    SCOPED_TRACE(change);
    auto source = std::make_unique<ui::TSurface>(Numbered(8, 8));
    const std::uint32_t before = source->Pixel(2, 3);
    ui::TSurface s(8, 8);
    ASSERT_TRUE(s.DeferCopy(ui::TRect{0, 0, 8, 8}, *source, 0, 0));
    ui::TSurface elsewhere;
    switch (change) {
      case kDrawnOn: {
        ui::TSurfaceCanvas canvas(*source);
        canvas.Brush().SetColor(ui::clRed);
        canvas.FillRect(ui::TRect{0, 0, 8, 8});
        EXPECT_EQ(source->Pixel(2, 3), kRed);
        break;
      }
      case kResized:
        source->Resize(8, 8, kRed);
        break;
      case kAssigned:
        *source = ui::TSurface(8, 8, kRed);
        break;
      case kMovedFrom:
        elsewhere = std::move(*source);
        break;
      case kFreed:
        source.reset();
        break;
    }
    EXPECT_EQ(s.Pixel(2, 3), before);
    ui::TSurface target(8, 8);
    target.Cover(ui::TRect{0, 0, 8, 8});
    s.ComposeInto(target, ui::TRect{0, 0, 8, 8}, 0, 0);
    EXPECT_EQ(target.Pixel(2, 3), before);
  }
}

// Copies of rows of every length around the copy's piece sizes, from a narrower and from a wider
// source, and starting at each pixel of a 32-byte piece, land exactly in their box: nothing of
// the row before or after changes.
TEST(DeferredPaint, CopiedRowsOfAnyLengthStayInTheirBox) {
  for (const int n : {1, 7, 8, 9, 15, 16, 17, 57, 64, 65, 255, 256, 257, 300}) {
    for (const int source_w : {n + 3, 2 * n + 40}) {
      for (int lead = 0; lead < 8; ++lead) {
        SCOPED_TRACE(testing::Message() << n << " pixels a row, from a source " << source_w
                                        << " wide, " << lead << " pixels in");
        const ui::TSurface source = Numbered(source_w, 5);
        ui::TSurface s(n, 4);
        ASSERT_TRUE(s.DeferCopy(ui::TRect{0, 0, n, 4}, source, 2, 1));
        // Rows a whole number of pieces long: every row starts `lead` pixels into a piece.
        const int target_w = (n + lead + 3 + 7) / 8 * 8;
        ui::TSurface target(target_w, 7, kBlue);
        (void)target.Pixel(0, 0);  // written: a stray pixel outside the box would stay
        const ui::TRect box{lead, 1, lead + n, 5};
        target.Cover(box);
        s.ComposeInto(target, box, -lead, -1);
        for (int y = 0; y < 7; ++y)
          for (int x = 0; x < target_w; ++x)
            // Target (x, y) takes the list's (x - lead, y - 1), which took the source's
            // (x - lead + 2, y).
            ASSERT_EQ(target.Pixel(x, y),
                      box.Contains(x, y) ? source.Pixel(x - lead + 2, y) : kBlue)
                << "(" << x << ", " << y << ")";
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < n; ++x) ASSERT_EQ(s.Pixel(x, y), source.Pixel(x + 2, y + 1));
      }
    }
  }
}

// The other way round: a list freed, moved or written before its source changes leaves nothing
// behind that the source would later touch.
TEST(DeferredPaint, ListGoneBeforeItsSourceLeavesNothingBehind) {
  ui::TSurface source = Numbered(6, 6);
  {
    ui::TSurface s(6, 6);
    ASSERT_TRUE(s.DeferCopy(ui::TRect{0, 0, 3, 3}, source, 0, 0));
  }
  ui::TSurface moved;
  {
    ui::TSurface s(6, 6);
    ASSERT_TRUE(s.DeferCopy(ui::TRect{0, 0, 3, 3}, source, 1, 1));
    moved = std::move(s);
  }
  ui::TSurface copied(6, 6);
  ASSERT_TRUE(copied.DeferCopy(ui::TRect{3, 3, 6, 6}, source, -3, -3));
  const ui::TSurface copy = copied;
  source.Resize(2, 2, kRed);  // tells whatever still borrows from it
  EXPECT_EQ(moved.Pixel(0, 0), 0x100000u + 7);
  EXPECT_EQ(moved.Pixel(4, 4), kWhite);
  EXPECT_EQ(copied.Pixel(3, 3), 0x100000u);
  EXPECT_EQ(copy.Pixel(3, 3), 0x100000u);
}

// A surface stops keeping a list at the first paint of another kind, and after the list grows
// past its bound; its pixels are right either way.
TEST(DeferredPaint, OtherPaintsAndLongListsAreWrittenAtOnce) {
  ui::TSurface s(10, 10);
  ASSERT_TRUE(s.DeferFill(ui::TRect{0, 0, 10, 5}, kRed));
  s.Prepare(ui::TRect{4, 4, 5, 5});  // a read, or a drawing that reads
  EXPECT_FALSE(s.Deferred());
  EXPECT_EQ(s.RawRow(4)[4], kRed);
  EXPECT_FALSE(s.DeferFill(ui::TRect{0, 0, 1, 1}, kBlue)) << "it paints at once from now on";
  s.Resize(10, 10);
  EXPECT_TRUE(s.DeferFill(ui::TRect{0, 0, 1, 1}, kBlue)) << "until it is sized again";

  ui::TSurface tall(3, 20000);
  int refused = 0;
  for (int y = 0; y < 20000; ++y)
    if (!tall.DeferFill(ui::TRect{1, y, 2, y + 1}, 0x000100u * (y % 200))) {
      tall.Cover(ui::TRect{1, y, 2, y + 1});
      tall.RawRow(y)[1] = 0x000100u * (y % 200);
      ++refused;
    }
  EXPECT_GT(refused, 0) << "the list is bounded";
  for (int y : {0, 4095, 4096, 12345, 19999}) EXPECT_EQ(tall.Pixel(1, y), 0x000100u * (y % 200));
  EXPECT_EQ(tall.Pixel(0, 19999), kWhite);
}

// Copies from many surfaces, and a copy over everything from one already copied (which forgets
// the list before it): each source may change afterwards without changing what was copied.
TEST(DeferredPaint, CopiesFromManySourcesKeepWhatEachHeld) {
  std::vector<ui::TSurface> sources;
  for (int i = 0; i < 7; ++i) sources.emplace_back(7, 4, 0x000010u * (i + 1));
  for (auto& source : sources) (void)source.Pixel(0, 0);
  ui::TSurface s(7, 4);
  const ui::TRect all{0, 0, 7, 4};
  ASSERT_TRUE(s.DeferCopy(all, sources[0], 0, 0));
  ASSERT_TRUE(s.DeferCopy(all, sources[0], 0, 0)) << "forgets the list, names the source again";
  for (int i = 1; i < 7; ++i) {
    const ui::TRect column{i, 0, i + 1, 4};
    if (!s.DeferCopy(column, sources[i], 0, 0)) {  // more sources than a list names
      s.Cover(column);
      for (int y = 0; y < 4; ++y) s.RawRow(y)[i] = sources[i].Pixel(i, y);
    }
  }
  for (auto& source : sources) source.Resize(7, 4, kRed);
  for (int x = 0; x < 7; ++x) EXPECT_EQ(s.Pixel(x, 2), 0x000010u * (x + 1)) << x;
}

// Through the canvas: the picture of a graph (a tile background, edges, bars, a lone pixel, a
// line) drawn on a new bitmap and copied onto a form's surface, against the same drawing on a
// bitmap that was read first and so paints at once; also drawn onto another new bitmap, onto
// itself, and after the tile bitmap was drawn on.
TEST(DeferredPaint, GraphPictureIsTheSameDeferredOrPaintedAtOnce) {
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
  (void)eager.Canvas().Pixels(0, 0);  // read: this one paints at once
  draw(eager);
  ui::TBitmap deferred;
  deferred.SetSize(20, 12);
  draw(deferred);
  ASSERT_TRUE(deferred.Surface().Deferred());

  ui::TSurface form(30, 20, kBlue);
  (void)form.Pixel(0, 0);  // a form's surface has been painted before its controls draw
  ui::TSurfaceCanvas on_form(form);
  on_form.Draw(5, 6, &deferred);
  EXPECT_TRUE(deferred.Surface().Deferred()) << "composed into the form, not written";
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(form.Pixel(x + 5, y + 6), eager.Surface().Pixel(x, y)) << x << ", " << y;
  EXPECT_TRUE(AreaIs(form, ui::TRect{0, 0, 30, 6}, kBlue));
  EXPECT_TRUE(AreaIs(form, ui::TRect{25, 6, 30, 20}, kBlue));

  ui::TBitmap other;  // a new bitmap too: it copies the picture as it is now
  other.SetSize(20, 12);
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
  before_change.SetSize(20, 12);
  draw(before_change);
  tile.Canvas().Brush().SetColor(ui::clLime);
  tile.Canvas().FillRect(ui::TRect{0, 0, 7, 5});
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(before_change.Surface().Pixel(x, y), eager.Surface().Pixel(x, y)) << x << ", " << y;
}

// Texts on a new bitmap join its list glyph by glyph: over a tile background, with a clear and
// a solid brush, underlined, and one cut by the bitmap's edge, which writes the list. Copied to a
// form whole or cut by the form's edges, and read back, the picture is the one painted at once.
TEST(DeferredPaint, TextsOnANewBitmapLandWhereTextsPaintedAtOnceDo) {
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
    (void)eager.Canvas().Pixels(0, 0);  // read: this one paints at once
    deferred.SetSize(57, 41);
    draw(eager, cut);
    draw(deferred, cut);
    EXPECT_EQ(deferred.Surface().Deferred(), !cut);
    for (const ui::TPoint at : {ui::TPoint{5, 6}, ui::TPoint{-20, -9}, ui::TPoint{30, 25}}) {
      ui::TSurface form(70, 50, kBlue);
      (void)form.Pixel(0, 0);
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

// Lines on a new bitmap are recorded by a path of their own; they land where the same lines on
// a plain surface do: the end point left out, any direction, cut at every edge, ends far
// outside and at the limits of 32 bits, lines of no length, and pens that are not recorded.
TEST(DeferredPaint, LinesOnANewBitmapLandWhereLinesOnASurfaceDo) {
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
    bitmap.SetSize(13, 9);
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
    EXPECT_EQ(bitmap.Surface().Deferred(), style == ui::psSolid);
    // A slanted line ends the recording; the lines after it are painted at once.
    for (const Line& l : {Line{2, 3, 9, 7}, Line{9, 1, 2, 8}, Line{1, 1, 1, 8}, Line{0, 2, 13, 2}})
      draw(l);
    EXPECT_FALSE(bitmap.Surface().Deferred());
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 13; ++x)
        ASSERT_EQ(bitmap.Surface().Pixel(x, y), plain.Pixel(x, y)) << x << ", " << y;
  }
}

}  // namespace
