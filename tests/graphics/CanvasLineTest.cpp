// Lines: the end point rule in every direction, pen styles and modes, wide pens, clipping and
// coordinates near the 32-bit limits.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "CanvasTestHelpers.h"

namespace {

using canvas_test::CanvasFixture;
using canvas_test::Picture;
using canvas_test::SetPixels;
using ui::TPoint;

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

class LineTest : public CanvasFixture {};

// From the centre of a 32 × 32 surface to an end point in each octant, on the axes and on the
// diagonals. Whatever the direction: one pixel per step along the major axis, the start drawn,
// the end not, each pixel within half a pixel of the ideal line, and the end becomes current.
TEST_F(LineTest, EveryDirectionStopsBeforeTheEndPoint) {
  const TPoint ends[] = {{27, 20}, {20, 27}, {12, 27}, {5, 20},  {5, 12},  {12, 5},  {20, 5},
                         {27, 12}, {27, 16}, {16, 27}, {5, 16},  {16, 5},  {27, 27}, {5, 5},
                         {27, 5},  {5, 27},  {17, 16}, {16, 17}, {29, 18}, {3, 14}};
  for (TPoint end : ends) {
    SCOPED_TRACE(testing::Message() << "to (" << end.X << ", " << end.Y << ")");
    Reset(32, 32);
    canvas.MoveTo(16, 16);
    canvas.LineTo(end.X, end.Y);
    EXPECT_EQ(canvas.PenPos(), end);

    const int dx = end.X - 16, dy = end.Y - 16;
    const int n = std::max(std::abs(dx), std::abs(dy));
    const bool xmajor = std::abs(dx) >= std::abs(dy);
    auto pixels = SetPixels(surface);
    EXPECT_EQ(static_cast<int>(pixels.size()), n);
    EXPECT_EQ(surface.Pixel(16, 16), 0u) << "start drawn";
    EXPECT_EQ(surface.Pixel(end.X, end.Y), canvas_test::kWhite) << "end excluded";
    std::set<int> majors;
    for (TPoint p : pixels) {
      const int major = xmajor ? p.X : p.Y;
      const int minor = xmajor ? p.Y : p.X;
      majors.insert(major);
      const double t = std::abs(major - (xmajor ? 16 : 16));
      const double ideal = 16 + t * (xmajor ? dy : dx) / n;
      EXPECT_LE(std::abs(minor - ideal), 0.5) << "pixel (" << p.X << ", " << p.Y << ")";
    }
    EXPECT_EQ(static_cast<int>(majors.size()), n) << "one pixel per step";
  }
}

TEST_F(LineTest, ShallowLinePixels) {
  Reset(7, 3);
  canvas.MoveTo(0, 0);
  canvas.LineTo(5, 2);
  EXPECT_EQ(Picture(surface),
            "##.....\n"
            "..##...\n"
            "....#..\n");
}

TEST_F(LineTest, ZeroLengthDrawsNothingAndMovesTheCurrentPoint) {
  canvas.MoveTo(3, 3);
  canvas.LineTo(3, 3);
  EXPECT_TRUE(SetPixels(surface).empty());
  canvas.LineTo(3, 6);  // continues from the end point: rows 3 to 5
  EXPECT_EQ(SetPixels(surface), (std::vector<TPoint>{{3, 3}, {3, 4}, {3, 5}}));
}

TEST_F(LineTest, ConnectedLinesDrawEachPixelOnce) {
  // With pmXor every pixel that two joined lines shared would cancel out.
  Reset(8, 8);
  canvas.Pen().SetMode(ui::pmXor);
  canvas.Pen().SetColor(ui::clWhite);
  canvas.MoveTo(1, 6);
  canvas.LineTo(1, 1);
  canvas.LineTo(6, 1);
  canvas.LineTo(6, 6);
  canvas.LineTo(1, 6);
  EXPECT_EQ(Picture(surface, 0),
            "........\n"
            ".######.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".######.\n"
            "........\n");
}

// Lines across the whole 32-bit plane are clipped before they are stepped: they end at once and
// leave exactly the visible pixels.
TEST_F(LineTest, HugeCoordinatesAreClippedBeforeStepping) {
  auto start = std::chrono::steady_clock::now();
  canvas.MoveTo(kMin, 5);
  canvas.LineTo(kMax, 5);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(surface.Pixel(x, 5), 0u) << x;
  EXPECT_EQ(SetPixels(surface).size(), 16u);

  Reset(16, 16);
  canvas.MoveTo(kMin, kMin);
  canvas.LineTo(kMax, kMax);
  auto pixels = SetPixels(surface);
  ASSERT_EQ(pixels.size(), 16u);
  for (TPoint p : pixels) EXPECT_EQ(p.X, p.Y);

  Reset(16, 16);
  canvas.MoveTo(kMax, kMin);
  canvas.LineTo(kMin, kMax);  // anti-diagonal through (-1, 0) and (0, -1): off the surface
  canvas.MoveTo(kMax, 7);
  canvas.LineTo(kMin, 9);  // nearly horizontal, from right to left
  for (TPoint p : SetPixels(surface)) EXPECT_TRUE(p.Y == 7 || p.Y == 8 || p.Y == 9);
  EXPECT_EQ(SetPixels(surface).size(), 16u);

  Reset(16, 16);
  canvas.MoveTo(3, kMin);
  canvas.LineTo(3, kMax);
  EXPECT_EQ(SetPixels(surface).size(), 16u);
  canvas.MoveTo(kMin, kMin);
  canvas.LineTo(kMin, kMax);  // far to the left: nothing
  EXPECT_EQ(SetPixels(surface).size(), 16u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(LineTest, PenStylesOnAndOff) {
  struct Case {
    ui::TPenStyle style;
    const char* row;  // first 48 pixels of a line along row 0
  };
  const Case cases[] = {
      {ui::psSolid, "################################################"},
      {ui::psDash, "##################......##################......"},
      {ui::psDot, "###...###...###...###...###...###...###...###..."},
      {ui::psDashDot, "#########......###......#########......###......"},
      {ui::psDashDotDot, "#########...###...###...#########...###...###..."},
      {ui::psClear, "................................................"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    Reset(48, 1);
    canvas.Brush().SetStyle(ui::bsClear);
    canvas.Pen().SetStyle(c.style);
    canvas.MoveTo(0, 0);
    canvas.LineTo(60, 0);
    EXPECT_EQ(Picture(surface), std::string(c.row) + "\n");
    EXPECT_EQ(canvas.PenPos(), (TPoint{60, 0}));
  }
}

TEST_F(LineTest, StyledGapsTakeTheSolidBrushColour) {
  Reset(24, 1);
  canvas.Brush().SetColor(ui::clRed);  // brush style bsSolid: an opaque background
  canvas.Pen().SetStyle(ui::psDot);
  canvas.MoveTo(0, 0);
  canvas.LineTo(24, 0);
  for (int x = 0; x < 24; ++x)
    EXPECT_EQ(surface.Pixel(x, 0), x % 6 < 3 ? 0x000000u : 0xFF0000u) << x;
}

TEST_F(LineTest, StyledLineClippedKeepsItsPattern) {
  // The pattern counts from the line's start, not from the first visible pixel.
  Reset(12, 1);
  canvas.Brush().SetStyle(ui::bsClear);
  canvas.Pen().SetStyle(ui::psDot);
  canvas.MoveTo(-4, 0);
  canvas.LineTo(20, 0);
  EXPECT_EQ(Picture(surface), "..###...###.\n");
}

TEST_F(LineTest, PenModesAreTheSixteenRasterOperations) {
  const std::uint32_t P = 0x3C5AA5;  // pen pixel
  const std::uint32_t D = 0x0FF00F;  // surface pixel
  const std::uint32_t M = 0xFFFFFF;
  struct Case {
    ui::TPenMode mode;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {ui::pmBlack, 0},
      {ui::pmWhite, M},
      {ui::pmNop, D},
      {ui::pmNot, ~D & M},
      {ui::pmCopy, P},
      {ui::pmNotCopy, ~P & M},
      {ui::pmMergePenNot, (P | ~D) & M},
      {ui::pmMaskPenNot, P & ~D & M},
      {ui::pmMergeNotPen, (~P | D) & M},
      {ui::pmMaskNotPen, ~P & D & M},
      {ui::pmMerge, P | D},
      {ui::pmNotMerge, ~(P | D) & M},
      {ui::pmMask, P & D},
      {ui::pmNotMask, ~(P & D) & M},
      {ui::pmXor, P ^ D},
      {ui::pmNotXor, ~(P ^ D) & M},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    surface.Resize(4, 4, D);
    canvas.SetSurface(&surface);
    canvas.Pen().SetColor(ui::PixelToColor(P));
    canvas.Pen().SetMode(c.mode);
    canvas.MoveTo(0, 1);
    canvas.LineTo(4, 1);  // horizontal: the fast path
    canvas.MoveTo(2, 0);
    canvas.LineTo(2, 1);  // vertical, one pixel on row 0
    canvas.MoveTo(0, 2);
    canvas.LineTo(2, 3);  // sloped: the general path
    EXPECT_EQ(surface.Pixel(3, 1), c.expected);
    EXPECT_EQ(surface.Pixel(2, 0), c.expected);
    EXPECT_EQ(surface.Pixel(0, 2), c.expected);
    EXPECT_EQ(surface.Pixel(3, 3), D) << "untouched";
  }
}

TEST_F(LineTest, WidePensDrawABandAcrossThePath) {
  Reset(8, 8);
  canvas.Pen().SetWidth(3);
  canvas.MoveTo(1, 4);
  canvas.LineTo(6, 4);
  canvas.MoveTo(4, 0);
  canvas.LineTo(4, 1);
  EXPECT_EQ(Picture(surface),
            "...###..\n"
            "........\n"
            "........\n"
            ".#####..\n"
            ".#####..\n"
            ".#####..\n"
            "........\n"
            "........\n");

  Reset(8, 8);
  canvas.Pen().SetMode(ui::pmXor);  // each pixel of a sloped wide line once
  canvas.Pen().SetColor(ui::clWhite);
  canvas.MoveTo(0, 0);
  canvas.LineTo(8, 8);
  auto pixels = SetPixels(surface);
  EXPECT_EQ(pixels.size(), 8u * 3 - 1 - 1);  // a 3-pixel band, cut at the top and bottom row
  for (TPoint p : pixels) EXPECT_LE(std::abs(p.X - p.Y), 1);
}

// Clipping must cut a line, never move it: drawn through a small window, a line leaves exactly
// the pixels that the same line drawn on the whole surface leaves inside that window. Random
// lines, many starting and ending far outside, for every pen kind.
TEST(LineClipping, AWindowShowsExactlyThePixelsOfTheWholeLine) {
  std::srand(12345);
  auto coord = [] { return std::rand() % 4001 - 2000; };
  struct Pen {
    int width;
    ui::TPenStyle style;
  };
  const Pen pens[] = {{1, ui::psSolid}, {1, ui::psDashDot}, {3, ui::psSolid}, {4, ui::psSolid}};
  const ui::TRect window = ui::Rect(20, 25, 44, 39);
  for (int i = 0; i < 2000; ++i) {
    const Pen pen = pens[i % 4];
    int x0 = coord(), y0 = coord(), x1 = coord(), y1 = coord();
    if (i % 3 == 0) {  // many through the middle
      x0 = x0 % 40 + 12;
      y0 = y0 % 40 + 12;
    }
    ui::TSurface whole(64, 64), part(64, 64);
    ui::TSurfaceCanvas a(whole), b;
    b.SetSurface(&part, ui::TPoint{7, -3}, window);  // translated as well
    for (ui::TCanvas* c : {static_cast<ui::TCanvas*>(&a), static_cast<ui::TCanvas*>(&b)}) {
      c->Pen().SetWidth(pen.width);
      c->Pen().SetStyle(pen.style);
      c->Brush().SetStyle(ui::bsClear);
    }
    a.MoveTo(x0 + 7, y0 - 3);
    a.LineTo(x1 + 7, y1 - 3);
    b.MoveTo(x0, y0);
    b.LineTo(x1, y1);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const std::uint32_t expected = window.Contains(x, y) ? whole.Pixel(x, y) : 0xFFFFFF;
        ASSERT_EQ(part.Pixel(x, y), expected)
            << "line (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << "), width "
            << pen.width << ", at (" << x << ", " << y << ")";
      }
  }
}

// Bars and edges take a shorter path than other lines; it must leave the same pixels: every
// point from the start towards the end, the end excluded, inside the clip of a translated canvas,
// whatever the direction and however far away the ends lie.
TEST(LineClipping, StraightLinesThroughAWindowAreExact) {
  std::srand(54321);
  const int far[] = {kMin, kMin + 1, -70000, kMax - 1, kMax};
  auto coord = [&](int i) { return i % 7 == 0 ? far[std::rand() % 5] : std::rand() % 81 - 30; };
  const ui::TRect window = ui::Rect(20, 25, 44, 39);
  const ui::TPoint origin{7, -3};
  const ui::TPenStyle styles[] = {ui::psSolid, ui::psInsideFrame};
  for (int i = 0; i < 3000; ++i) {
    const bool vertical = i % 2 == 0;
    const int fixed = std::rand() % 81 - 30, a = coord(i), b = coord(i / 2);
    const int x0 = vertical ? fixed : a, y0 = vertical ? a : fixed;
    const int x1 = vertical ? fixed : b, y1 = vertical ? b : fixed;
    ui::TSurface part(64, 64);
    ui::TSurfaceCanvas c;
    c.SetSurface(&part, origin, window);
    c.Pen().SetStyle(styles[i % 2]);
    c.MoveTo(x0, y0);
    c.LineTo(x1, y1);
    ASSERT_EQ(c.PenPos(), (TPoint{x1, y1}));
    const std::int64_t lo = std::min<std::int64_t>(a, b), hi = std::max<std::int64_t>(a, b);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const std::int64_t cx = x - origin.X, cy = y - origin.Y;  // canvas coordinates
        const std::int64_t along = vertical ? cy : cx, across = vertical ? cx : cy;
        const bool on = a != b && across == fixed && along >= lo && along <= hi && along != b;
        const std::uint32_t expected = window.Contains(x, y) && on ? 0u : 0xFFFFFFu;
        ASSERT_EQ(part.Pixel(x, y), expected) << "line (" << x0 << ", " << y0 << ") to (" << x1
                                              << ", " << y1 << "), at (" << x << ", " << y << ")";
      }
  }
}

TEST_F(LineTest, ChangedReportsTheTouchedArea) {
  canvas.ResetChangedArea();
  canvas.MoveTo(2, 9);
  canvas.LineTo(7, 3);
  EXPECT_EQ(canvas.ChangedArea(), ui::Rect(2, 4, 7, 10));
  canvas.ResetChangedArea();
  canvas.MoveTo(-5, 40);
  canvas.LineTo(-5, -40);  // outside: nothing changed
  EXPECT_TRUE(canvas.ChangedArea().IsEmpty());
}

}  // namespace
