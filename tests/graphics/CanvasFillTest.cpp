// FillRect, Rectangle, Pixels and SetPixels: right and bottom edges excluded, brush and pen
// styles, clipping at the surface and at a translated origin, colours resolved when drawn.
#include <gtest/gtest.h>

#include <limits>

#include <span>
#include <vector>

#include "CanvasTestHelpers.h"
#include "ui/graphics/Color.h"
#include "ui/graphics/Graphic.h"

namespace {

using canvas_test::CanvasFixture;
using canvas_test::kWhite;
using canvas_test::Picture;
using canvas_test::SetPixels;

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

class FillTest : public CanvasFixture {};

TEST_F(FillTest, FillRectExcludesRightColumnAndBottomRow) {
  Reset(8, 6);
  canvas.Brush().SetColor(ui::clBlack);
  canvas.FillRect(ui::Rect(2, 1, 6, 4));
  EXPECT_EQ(Picture(surface),
            "........\n"
            "..####..\n"
            "..####..\n"
            "..####..\n"
            "........\n"
            "........\n");
  EXPECT_EQ(canvas.ChangedArea(), ui::Rect(2, 1, 6, 4));
}

TEST_F(FillTest, FillRectEmptyClearAndClipped) {
  Reset(8, 6);
  canvas.Brush().SetColor(ui::clBlack);
  canvas.FillRect(ui::Rect(5, 1, 2, 4));  // inverted: empty
  canvas.FillRect(ui::Rect(2, 2, 2, 4));  // no width
  canvas.Brush().SetStyle(ui::bsClear);
  canvas.FillRect(ui::Rect(0, 0, 8, 6));
  EXPECT_TRUE(SetPixels(surface).empty());
  EXPECT_TRUE(canvas.ChangedArea().IsEmpty());

  canvas.Brush().SetStyle(ui::bsSolid);
  canvas.FillRect(ui::Rect(kMin, kMin, kMax, 2));
  canvas.FillRect(ui::Rect(6, 4, kMax, kMax));
  EXPECT_EQ(Picture(surface),
            "########\n"
            "########\n"
            "........\n"
            "........\n"
            "......##\n"
            "......##\n");
}

TEST_F(FillTest, RectangleOutlineAndInside) {
  Reset(8, 6);
  canvas.Brush().SetColor(ui::clRed);
  canvas.Rectangle(1, 1, 7, 5);
  EXPECT_EQ(Picture(surface, 0),
            "........\n"
            ".######.\n"
            ".#????#.\n"
            ".#????#.\n"
            ".######.\n"
            "........\n");
  EXPECT_EQ(surface.Pixel(2, 2), 0xFF0000u);

  Reset(8, 6);  // corners given the other way round: the same rectangle
  canvas.Brush().SetStyle(ui::bsClear);
  canvas.Rectangle(7, 5, 1, 1);
  EXPECT_EQ(Picture(surface),
            "........\n"
            ".######.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".######.\n"
            "........\n");
}

TEST_F(FillTest, RectangleWithClearPenFillsWithoutRightColumnAndBottomRow) {
  Reset(8, 6);
  canvas.Pen().SetStyle(ui::psClear);
  canvas.Brush().SetColor(ui::clBlack);
  canvas.Rectangle(1, 1, 7, 5);
  EXPECT_EQ(Picture(surface),
            "........\n"
            ".#####..\n"
            ".#####..\n"
            ".#####..\n"
            "........\n"
            "........\n");
}

TEST_F(FillTest, RectangleThinAndXorEachPixelOnce) {
  // A rectangle one or two pixels wide, and a normal one, drawn twice with pmXor: every pixel
  // of the outline and the inside is hit exactly once per drawing, so the second restores all.
  Reset(12, 8);
  canvas.Pen().SetMode(ui::pmXor);
  canvas.Pen().SetColor(ui::clWhite);
  canvas.Brush().SetColor(ui::clWhite);
  for (int pass = 0; pass < 2; ++pass) {
    canvas.Rectangle(0, 0, 1, 8);
    canvas.Rectangle(2, 0, 4, 8);
    canvas.Rectangle(5, 1, 12, 7);
    if (pass == 0) {
      EXPECT_EQ(Picture(surface, 0),
                "#.##........\n"
                "#.##.#######\n"
                "#.##.#######\n"
                "#.##.#######\n"
                "#.##.#######\n"
                "#.##.#######\n"
                "#.##.#######\n"
                "#.##........\n");
    }
  }
  EXPECT_TRUE(SetPixels(surface).empty());
}

TEST_F(FillTest, DashedFrameWithClearBrush) {
  // The design-time frame of a picture control: the outermost pixels, dashed, inside untouched.
  Reset(30, 8);
  surface.Resize(30, 8, 0x00FF00);
  canvas.SetSurface(&surface);
  canvas.Pen().SetStyle(ui::psDash);
  canvas.Brush().SetStyle(ui::bsClear);
  canvas.Rectangle(0, 0, 30, 8);
  std::string top;
  for (int x = 0; x < 30; ++x) top += surface.Pixel(x, 0) == 0 ? '#' : '.';
  EXPECT_EQ(top, "##################......######");
  for (int y = 1; y < 7; ++y)
    for (int x = 1; x < 29; ++x) ASSERT_EQ(surface.Pixel(x, y), 0x00FF00u) << x << "," << y;
  // The pattern runs on around the corner: right edge continues at step 29.
  EXPECT_EQ(surface.Pixel(29, 1), 0u);
  EXPECT_EQ(surface.Pixel(29, 7), 0u);
}

TEST_F(FillTest, WidePenRectangleFrame) {
  Reset(10, 10);
  canvas.Pen().SetWidth(3);
  canvas.Brush().SetStyle(ui::bsClear);
  canvas.Rectangle(2, 2, 9, 9);  // path (2,2)-(8,8), band one pixel either side
  EXPECT_EQ(Picture(surface),
            "..........\n"
            ".#########\n"
            ".#########\n"
            ".#########\n"
            ".###...###\n"
            ".###...###\n"
            ".###...###\n"
            ".#########\n"
            ".#########\n"
            ".#########\n");
}

TEST_F(FillTest, HatchedBrushSetsOnlyItsLines) {
  Reset(16, 16);
  canvas.Brush().SetStyle(ui::bsCross);
  canvas.Brush().SetColor(ui::clBlack);
  canvas.FillRect(ui::Rect(0, 0, 16, 16));
  for (auto p : SetPixels(surface)) EXPECT_TRUE(p.X % 8 == 0 || p.Y % 8 == 0);
  EXPECT_EQ(SetPixels(surface).size(), 16u * 2 + 16u * 2 - 4u);
}

TEST_F(FillTest, PixelsReadAndWriteExactColours) {
  Reset(4, 4);
  canvas.SetPixels(1, 2, ui::RGB(1, 2, 3));
  EXPECT_EQ(surface.Pixel(1, 2), 0x010203u);
  EXPECT_EQ(canvas.Pixels(1, 2), ui::RGB(1, 2, 3));
  EXPECT_EQ(canvas.Pixels(0, 0), ui::clWhite);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}, {kMin, kMax}}) {
    EXPECT_EQ(canvas.Pixels(x, y), -1);
    canvas.SetPixels(x, y, ui::clBlack);  // ignored
  }
  EXPECT_EQ(SetPixels(surface).size(), 1u);
}

// System colours are looked up when drawn, from the classic grey scheme.
TEST_F(FillTest, SystemColoursResolveWhenDrawn) {
  struct Case {
    ui::TColor color;
    std::uint32_t pixel;
  };
  const Case cases[] = {{ui::clBtnFace, 0xC0C0C0},      {ui::clBtnShadow, 0x808080},
                        {ui::clBtnHighlight, 0xFFFFFF}, {ui::clWindowText, 0x000000},
                        {ui::clWindow, 0xFFFFFF},       {ui::clRed, 0xFF0000}};
  Reset(6, 1);
  int x = 0;
  for (const Case& c : cases) {
    canvas.SetPixels(x, 0, c.color);
    EXPECT_EQ(surface.Pixel(x, 0), c.pixel) << x;
    ++x;
  }
  canvas.Brush().SetColor(ui::clBtnFace);
  canvas.FillRect(ui::Rect(0, 0, 6, 1));
  EXPECT_EQ(surface.Pixel(5, 0), 0xC0C0C0u);
}

// A canvas on a part of a surface: its (0, 0) at (5, 4), clipped to a 5 × 5 window.
TEST_F(FillTest, TranslatedOriginAndClip) {
  Reset(16, 12);
  canvas.SetSurface(&surface, ui::TPoint{5, 4}, ui::Rect(5, 4, 10, 9));
  canvas.RequireTarget();
  EXPECT_EQ(canvas.ClipRect(), ui::Rect(0, 0, 5, 5));
  canvas.Brush().SetColor(ui::clBlack);
  canvas.FillRect(ui::Rect(-100, -100, 3, 2));
  canvas.MoveTo(-100, 4);
  canvas.LineTo(100, 4);
  canvas.SetPixels(4, 0, ui::clBlack);
  canvas.SetPixels(5, 0, ui::clBlack);  // just outside the clip
  EXPECT_EQ(canvas.Pixels(0, 0), ui::clBlack);
  EXPECT_EQ(canvas.Pixels(-1, 0), -1);
  EXPECT_EQ(Picture(surface),
            "................\n"
            "................\n"
            "................\n"
            "................\n"
            ".....###.#......\n"
            ".....###........\n"
            "................\n"
            "................\n"
            ".....#####......\n"
            "................\n"
            "................\n"
            "................\n");
  EXPECT_EQ(canvas.ChangedArea(), ui::Rect(5, 4, 10, 9));
}

TEST_F(FillTest, FarAwayOriginDoesNotWrap) {
  // The clip in canvas coordinates lies beyond 32 bits; nothing may wrap onto the surface.
  Reset(8, 8);
  canvas.SetSurface(&surface, ui::TPoint{kMin, kMin}, ui::Rect(0, 0, 8, 8));
  canvas.Brush().SetColor(ui::clBlack);
  canvas.FillRect(ui::Rect(0, 0, kMax, kMax));
  canvas.Rectangle(kMax - 10, kMax - 10, kMax, kMax);
  canvas.MoveTo(kMax, kMax);
  canvas.LineTo(kMin, kMin);
  EXPECT_EQ(canvas.Pixels(0, 0), -1);
  EXPECT_TRUE(SetPixels(surface).empty());

  canvas.SetSurface(&surface, ui::TPoint{kMax, 0}, ui::Rect(0, 0, 8, 8));
  canvas.FillRect(ui::Rect(kMin, 0, kMin + 4, 1));  // canvas x = −2^31 is surface x = −1
  canvas.SetPixels(kMin + 1, 1, ui::clBlack);       // surface x = 0
  EXPECT_EQ(SetPixels(surface), (std::vector<ui::TPoint>{{0, 0}, {1, 0}, {2, 0}, {0, 1}}));
}

// Draw hands a graphic its box already cut to the clip, with the offset into the graphic, and
// reports that box; an empty graphic, or one wholly outside the clip, is not asked at all.
class RecordingGraphic : public ui::TGraphic {
 public:
  int Width() const override { return 3; }
  int Height() const override { return 2; }
  bool Empty() const override { return empty; }
  void LoadFromData(std::span<const std::uint8_t>) override {}
  std::vector<std::uint8_t> SaveToData() const override { return {}; }
  bool empty = false;
  struct Call {
    ui::TRect box;
    int dx, dy;
    bool operator==(const Call&) const = default;
  };
  mutable std::vector<Call> calls;

 protected:
  void DrawOn(ui::TRaster&, const ui::TRect& box, int dx, int dy) const override {
    calls.push_back(Call{box, dx, dy});
  }
};

class CountingCanvas : public ui::TSurfaceCanvas {
 public:
  using TSurfaceCanvas::TSurfaceCanvas;
  void RequireTarget() override {
    ++required;
    TSurfaceCanvas::RequireTarget();
  }
  int required = 0;
};

TEST(CanvasDraw, HandsTheGraphicItsClippedBoxAndReportsIt) {
  ui::TSurface surface(16, 16);
  CountingCanvas canvas;
  canvas.SetSurface(&surface, ui::TPoint{5, 6}, ui::Rect(0, 0, 10, 16));
  RecordingGraphic g;
  g.empty = true;
  canvas.Draw(1, 2, &g);
  canvas.Draw(1, 2, nullptr);
  EXPECT_TRUE(g.calls.empty());
  EXPECT_EQ(canvas.required, 0);

  g.empty = false;
  canvas.Draw(4, 2, &g);   // surface (9, 8) to (12, 10), cut at the clip's right edge, 10
  canvas.Draw(20, 2, &g);  // wholly outside the clip
  using Call = RecordingGraphic::Call;
  EXPECT_EQ(g.calls, (std::vector<Call>{Call{ui::Rect(9, 8, 10, 10), -9, -8}}));
  EXPECT_EQ(canvas.required, 2);
  EXPECT_EQ(canvas.ChangedArea(), ui::Rect(9, 8, 10, 10));
}

TEST(CanvasWithoutTarget, DrawsNothingAndDoesNotCrash) {
  ui::TSurfaceCanvas canvas;  // no surface
  canvas.MoveTo(0, 0);
  canvas.LineTo(10, 10);
  canvas.FillRect(ui::Rect(0, 0, 10, 10));
  canvas.Rectangle(0, 0, 10, 10);
  canvas.SetPixels(1, 1, ui::clBlack);
  canvas.Draw(0, 0, nullptr);
  EXPECT_EQ(canvas.Pixels(1, 1), -1);
  EXPECT_EQ(canvas.PenPos(), (ui::TPoint{10, 10}));
}

}  // namespace
