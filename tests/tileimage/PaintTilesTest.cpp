// PaintTiles: which tiles land where in another control's canvas, far-away and extreme
// positions included, and the pixels that result.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "SurfaceAssert.h"
#include "TileTestHelpers.h"
#include "ctl/TileImage.h"
#include "ui/graphics/Canvas.h"

namespace {

using tile_test::DrawLog;
using tile_test::TRecorder;
using P = ui::TPoint;

// Checks which tiles PaintTiles draws into a target control's canvas, first by position and then
// by pixel. Each TilesCase goes through RunPaintTiles, which gives the tile control a recording
// picture, lets it paint and returns the logged corners for an exact comparison. The two pixel
// tests use real bitmaps instead: one compares the painted target with a surface computed from the
// grid formula, the other counts change notices to show that nothing was drawn.
struct TilesCase {
  const char* name;
  // The corner of the tile grid, in the same coordinates as the target's left and top. The first
  // tile therefore lies at (tile_left - left, tile_top - top) in the target: 30 - 0 = 30 and 20 -
  // 0 = 20 in TargetStartsLeftOfAndAboveTheGrid.
  int tile_left, tile_top;
  int left, top, width, height;  // the target control
  int pw, ph;                    // the tile size
  // Compared as a whole vector, so a changed order or a tile drawn twice fails as well as a
  // missing one.
  std::vector<P> expected;       // row by row, each row left to right
};

std::vector<P> RunPaintTiles(const TilesCase& c, bool tiled) {
  auto log = std::make_shared<DrawLog>();
  ctl::TTileImage tiles(nullptr);
  // The 50 x 50 size differs from every tile size in the cases; only the corner enters the
  // expected positions.
  tiles.SetBounds(c.tile_left, c.tile_top, 50, 50);
  tiles.SetTileImage(tiled);
  TRecorder recorder(c.pw, c.ph, log);
  // The picture holds a clone of the recorder. The clone shares the log, so its draws still arrive
  // here.
  tiles.SetPicture(&recorder);
  // A target that shows every tile reaching it: the drawn tiles start at most one tile size
  // left of and above it.
  ui::TSurface surface(c.width + c.pw, c.height + c.ph);
  // Must be set before painting, because the recorder subtracts it from raster positions. With 100
  // x 100 tiles, a tile at canvas (-8, -24) lies at raster (92, 76) and is logged as (-8, -24)
  // again.
  log->origin = ui::TPoint{c.pw, c.ph};
  ui::TSurfaceCanvas canvas;
  canvas.SetSurface(&surface, log->origin, ui::TRect{0, 0, surface.Width(), surface.Height()});
  tiles.PaintTiles(canvas, c.left, c.top, c.width, c.height);
  return log->draws;
}

class PaintTiles : public ::testing::TestWithParam<TilesCase> {};

TEST_P(PaintTiles, DrawsTheTilesThatReachTheTarget) {
  const TilesCase& c = GetParam();
  // One time limit covers both runs. Stepping from the control's corner would take two billion
  // columns in OneByOneTileFarAway.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunPaintTiles(c, false), c.expected) << "TileImage False";
  EXPECT_EQ(RunPaintTiles(c, true), c.expected) << "TileImage True";
  // However far apart the controls are, only the tiles near the target cost anything.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

// The grid runs only right and down from its corner, and a tile starting at the target's width or
// height is left out: Width200 stops at 100. OppositeInt32Limits needs a difference wider than 32
// bits: INT_MIN - INT_MAX is -4294967295, and 42949672 steps of 100 lead to -95. In
// ControlAtIntMaxTargetAtIntMin the difference is +4294967295; wrapped to 32 bits it would be -1
// and tiles would appear.
INSTANTIATE_TEST_SUITE_P(
    Targets, PaintTiles,
    ::testing::Values(
        TilesCase{"GraphOnTheStrip", 0, 0, 8, 24, 169, 65, 100, 100, {{-8, -24}, {92, -24}}},
        TilesCase{"TallerGraphGetsASecondRow",
                  0,
                  0,
                  8,
                  24,
                  169,
                  80,
                  100,
                  100,
                  {{-8, -24}, {92, -24}, {-8, 76}, {92, 76}}},
        TilesCase{"Width250", 0, 0, 0, 0, 250, 10, 100, 100, {{0, 0}, {100, 0}, {200, 0}}},
        TilesCase{"Width200", 0, 0, 0, 0, 200, 10, 100, 100, {{0, 0}, {100, 0}}},
        TilesCase{"TileEndingExactlyAtZeroIsDrawn",
                  0,
                  0,
                  100,
                  100,
                  50,
                  50,
                  100,
                  100,
                  {{-100, -100}, {0, -100}, {-100, 0}, {0, 0}}},
        TilesCase{"TargetRightOfAndBelowTheControl",
                  0,
                  0,
                  350,
                  250,
                  60,
                  60,
                  100,
                  100,
                  {{-50, -50}, {50, -50}, {-50, 50}, {50, 50}}},
        TilesCase{"TargetStartsLeftOfAndAboveTheGrid", 30, 20, 0, 0, 100, 50, 100, 100, {{30, 20}}},
        TilesCase{"NonSquareTile",
                  5,
                  7,
                  0,
                  0,
                  70,
                  40,
                  30,
                  20,
                  {{5, 7}, {35, 7}, {65, 7}, {5, 27}, {35, 27}, {65, 27}}},
        TilesCase{"FarRightAndBelow",
                  0,
                  0,
                  2000000000,
                  2000000000,
                  169,
                  65,
                  100,
                  100,
                  {{-100, -100}, {0, -100}, {100, -100}, {-100, 0}, {0, 0}, {100, 0}}},
        TilesCase{"FarLeftAndAbove", 0, 0, -2000000000, -2000000000, 100, 100, 100, 100, {}},
        TilesCase{"OppositeInt32Limits",
                  INT_MIN,
                  INT_MIN,
                  INT_MAX,
                  INT_MAX,
                  100,
                  100,
                  100,
                  100,
                  {{-95, -95}, {5, -95}, {-95, 5}, {5, 5}}},
        TilesCase{"ControlAtIntMaxTargetAtIntMin",
                  INT_MAX,
                  INT_MAX,
                  INT_MIN,
                  INT_MIN,
                  100,
                  100,
                  100,
                  100,
                  {}},
        TilesCase{"OneByOneTileFarAway",
                  0,
                  0,
                  2000000000,
                  5,
                  2,
                  1,
                  1,
                  1,
                  {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}}},
        TilesCase{"EmptyTarget", 0, 0, 0, 0, 0, 100, 100, 100, {}},
        TilesCase{"NegativeTargetHeight", 0, 0, 0, 0, 100, -1, 100, 100, {}},
        TilesCase{"ZeroWidthTileNeverLoops", 0, 0, 0, 0, 100, 100, 0, 100, {}},
        TilesCase{"ZeroHeightTileNeverLoops", 0, 0, 0, 0, 100, 100, 100, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaintTilesPixels, ContinuesTheGridAndLeavesTheBandBeforeItsCorner) {
  // The tile control's 7 x 5 grid starts at (13, 9). In each target every pixel is either the
  // grid's pixel at that place or, left of or above the grid's corner, untouched.
  constexpr std::uint32_t kUntouched = 0xFEFEFE;
  ctl::TTileImage tiles(nullptr);
  tiles.SetBounds(13, 9, 20, 20);  // the grid is not bounded by the control's own size
  auto tile = tile_test::Pattern(7, 5);
  tiles.SetPicture(tile.get());
  // In turn: bands left and above, a start inside the grid, wider bands from a negative position,
  // a band above only (3 - 9 = -6, six rows), and the exact corner.
  for (P at : std::vector<P>{{0, 0}, {20, 15}, {-10, -10}, {100, 3}, {13, 9}}) {
    ui::TBitmap target;
    target.SetPixels(ui::TSurface(40, 30, kUntouched));
    tiles.PaintTiles(target.Canvas(), at.X, at.Y, 40, 30);
    ui::TSurface expected(40, 30, kUntouched);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        // Target pixel to grid pixel: for the target at (20, 15), pixel (0, 0) is grid (7, 6),
        // which shows tile pixel (0, 1).
        const int gx = x + at.X - 13, gy = y + at.Y - 9;
        // The sign test has to come before the remainder, since % keeps a negative sign in C++.
        if (gx >= 0 && gy >= 0) expected.Row(y)[x] = tile_test::Tone(gx % 7, gy % 5);
      }
    EXPECT_TRUE(surface_test::SameSurface(target.Surface(), expected))
        << "target at " << at.X << ", " << at.Y;
  }
}

TEST(PaintTilesPixels, PictureWithoutGraphicOrWithAnEmptyBitmapDrawsNothing) {
  ctl::TTileImage tiles(nullptr);
  ui::TBitmap target;
  target.SetSize(10, 10);
  int changes = 0;
  // Hooked up after SetSize, so that sizing the target is not counted.
  target.OnChange = [&](ui::TObject*) { ++changes; };
  // No picture has been set yet: this is the case without a graphic.
  tiles.PaintTiles(target.Canvas(), 0, 0, 10, 10);
  ui::TBitmap flat;
  flat.SetSize(0, 5);  // width 0: a step of 0 must not loop
  tiles.SetPicture(&flat);
  tiles.PaintTiles(target.Canvas(), 0, 0, 10, 10);
  EXPECT_EQ(changes, 0);
}

}  // namespace
