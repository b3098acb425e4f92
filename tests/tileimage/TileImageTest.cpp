// TTileImage as a control: construction, repaint requests of its setters and its picture, the
// painting guard, and what Paint puts on the parent in both modes and at design time.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CountingParent.h"
#include "SurfaceAssert.h"
#include "TileTestHelpers.h"
#include "ctl/TileImage.h"
#include "rtl/Exceptions.h"
#include "ui/graphics/GraphicsObjects.h"
#include "ui/menus/PopupMenu.h"

namespace {

using surface_test::AreaIs;
using surface_test::CountingParent;
using surface_test::SameSurface;
using tile_test::DrawLog;
using tile_test::Pattern;
using tile_test::Tone;
using tile_test::TRecorder;

// A parent window with one tile control on it; the control is freed before the parent.
struct TileOnParent {
  // The request counter is cleared last, so whatever placing the control asks of the parent does
  // not count in a test.
  TileOnParent(int pw, int ph, ui::TRect bounds) : parent(pw, ph) {
    tiles.SetParent(&parent);
    tiles.SetBounds(bounds.Left, bounds.Top, static_cast<int>(bounds.Width()),
                    static_cast<int>(bounds.Height()));
    parent.requests = 0;
  }
  void PaintAll() { parent.PaintArea({0, 0, parent.Width(), parent.Height()}); }
  // The background with the grid of a pw x ph pattern from the control's corner, cut to
  // `area` (parent coordinates); `tiled` false keeps only the first tile.
  ui::TSurface Expected(int pw, int ph, bool tiled, ui::TRect area) {
    // The grid is measured from the control's corner, not from the clipped area, so a partial
    // repaint keeps the tiles in place. With the control at (3, 2) and 30 x 20 tiles, parent pixel
    // (130, 50) has gx 127 and gy 48, which is pixel (7, 8) of its tile.
    const ui::TRect b = tiles.BoundsRect();
    const ui::TRect clip = ui::Intersect(area, b);
    // Pixels outside the clip keep the parent's background. An empty clip runs neither loop, so a
    // control of zero width or height expects the bare parent.
    ui::TSurface s(parent.Width(), parent.Height(), parent.Background());
    for (int y = clip.Top; y < clip.Bottom; ++y)
      for (int x = clip.Left; x < clip.Right; ++x) {
        const int gx = x - b.Left, gy = y - b.Top;
        if (tiled || (gx < pw && gy < ph)) s.Row(y)[x] = Tone(gx % pw, gy % ph);
      }
    return s;
  }
  // Must stay declared before tiles: members are destroyed in reverse order, so the control goes
  // while its parent still exists.
  CountingParent parent;
  ctl::TTileImage tiles{nullptr};
};

TEST(TileImage, StartsSingleWithAnEmptyOwnedPictureAt105) {
  ctl::TTileImage tiles(nullptr);
  EXPECT_EQ(tiles.ClassName(), "TTileImage");
  EXPECT_FALSE(tiles.TileImage());
  ASSERT_NE(tiles.Picture(), nullptr);
  EXPECT_EQ(tiles.Picture()->Graphic(), nullptr);
  EXPECT_EQ(tiles.Width(), 105);
  EXPECT_EQ(tiles.Height(), 105);
  // The owned picture stays the same object; assigning copies into it.
  ui::TPicture* owned = tiles.Picture();
  auto bitmap = Pattern(3, 3);
  tiles.SetPicture(bitmap.get());
  EXPECT_EQ(tiles.Picture(), owned);
  // A different address shows that the picture holds its own copy; the caller keeps its bitmap and
  // may free it.
  EXPECT_NE(tiles.Picture()->Graphic(), bitmap.get());
}

TEST(TileImage, RepaintRequests) {
  TileOnParent t(200, 200, {0, 0, 50, 50});
  auto bitmap = Pattern(4, 4);
  ui::TPicture empty;
  // The steps run in order on one control and build on each other: the first needs the initial
  // false, and drawing on the graphic needs the bitmap set just before. Setting nil on an already
  // empty picture still counts two, so the picture setter does not compare contents, unlike
  // SetTileImage.
  const std::vector<std::tuple<const char*, std::function<void()>, int>> steps{
      {"TileImage unchanged", [&] { t.tiles.SetTileImage(false); }, 0},
      {"TileImage changed", [&] { t.tiles.SetTileImage(true); }, 1},
      {"TileImage again", [&] { t.tiles.SetTileImage(true); }, 0},
      // The picture's change and the setter itself each request one.
      {"Picture a bitmap", [&] { t.tiles.SetPicture(bitmap.get()); }, 2},
      {"Picture the same bitmap again", [&] { t.tiles.SetPicture(bitmap.get()); }, 2},
      {"graphic drawn on",
       [&] {
         // This draws on the control's copy, since a change to the local bitmap would not reach
         // the control. No setter runs here, so only the picture's own change notice is counted.
         dynamic_cast<ui::TBitmap&>(*t.tiles.Picture()->Graphic())
             .Canvas()
             .SetPixels(1, 1, ui::clRed);
       },
       1},
      {"Picture an empty picture", [&] { t.tiles.SetPicture(&empty); }, 2},
      {"Picture nil", [&] { t.tiles.SetPicture(nullptr); }, 2},
  };
  for (const auto& [name, step, requests] : steps) {
    t.parent.requests = 0;
    step();
    EXPECT_EQ(t.parent.requests, requests) << name;
  }
}

TEST(TileImage, RefusedPictureRaisesAndRequestsNothing) {
  TileOnParent t(100, 100, {0, 0, 50, 50});
  auto bitmap = Pattern(4, 4);
  t.tiles.SetPicture(bitmap.get());
  // Kept only to compare addresses: a refused assignment must leave the very same graphic in
  // place, not an equal copy.
  const ui::TGraphic* before = t.tiles.Picture()->Graphic();
  t.parent.requests = 0;
  ui::TFont font;
  try {
    // A font is no picture source. The exception has to leave the setter before its own repaint
    // request, or the count below would be 1.
    t.tiles.SetPicture(&font);
    FAIL() << "no exception";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TFont to a TPicture");
  }
  EXPECT_EQ(t.parent.requests, 0);
  EXPECT_EQ(t.tiles.Picture()->Graphic(), before);
}

TEST(TileImage, ChangesWhilePaintingRequestNoRepaint) {
  TileOnParent t(100, 100, {0, 0, 30, 30});
  auto log = std::make_shared<DrawLog>();
  TRecorder recorder(10, 10, log);
  // Flags must be set before SetPicture, because the picture draws a copy and Clone carries the
  // flags over. Set later, they would change only this local recorder.
  recorder.change_while_drawn = true;
  t.tiles.SetPicture(&recorder);
  t.tiles.SetTileImage(true);
  t.parent.requests = 0;
  t.PaintAll();
  // A 30 x 30 control holds 3 x 3 tiles of 10 x 10, so nine draws each announce a change and none
  // may reach the parent. Otherwise painting would keep asking for more painting.
  EXPECT_EQ(log->draws.size(), 9u);
  EXPECT_EQ(t.parent.requests, 0) << "changes during Paint";
  // Once Paint is over, the same change asks for a repaint again.
  dynamic_cast<TRecorder&>(*t.tiles.Picture()->Graphic()).Touch();
  EXPECT_EQ(t.parent.requests, 1);
}

TEST(TileImage, GuardIsRestoredWhenDrawingRaises) {
  TileOnParent t(100, 100, {0, 0, 30, 30});
  auto log = std::make_shared<DrawLog>();
  TRecorder recorder(10, 10, log);
  recorder.raise_while_drawn = true;
  t.tiles.SetPicture(&recorder);
  // The first tile drawn already raises, so the painting guard has to be undone while the
  // exception passes through Paint.
  EXPECT_THROW(t.PaintAll(), std::runtime_error);
  t.parent.requests = 0;
  // A guard left set would swallow this change, and the control would stop asking for repaints
  // after one failed drawing.
  dynamic_cast<TRecorder&>(*t.tiles.Picture()->Graphic()).Touch();
  EXPECT_EQ(t.parent.requests, 1);
}

struct PaintCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  ui::TRect bounds;  // of the control (left, top, right, bottom), on a 300 x 130 parent
  int pw, ph;
  bool tiled;
};

class TileImagePaint : public ::testing::TestWithParam<PaintCase> {};

TEST_P(TileImagePaint, PutsTheGridOrOnePictureInsideTheControl) {
  const PaintCase& c = GetParam();
  TileOnParent t(300, 130, c.bounds);
  auto bitmap = Pattern(c.pw, c.ph);
  t.tiles.SetPicture(bitmap.get());
  t.tiles.SetTileImage(c.tiled);
  t.PaintAll();
  // The whole parent is compared, so a tile that spills over the control's edge fails as well as a
  // wrong one inside.
  EXPECT_TRUE(SameSurface(t.parent.Surface(), t.Expected(c.pw, c.ph, c.tiled, {0, 0, 300, 130})));
}

// ShiftedControl is 273 x 121 with 30 x 20 tiles: its tenth column starts at 287 and shows 3
// pixels, its seventh row starts at 129 and shows one.
INSTANTIATE_TEST_SUITE_P(
    Cases, TileImagePaint,
    ::testing::Values(
        // Columns at 0, 100 and 200, the last cut at 250; rows at 0 and 100, cut at 121.
        PaintCase{"Width250", {0, 0, 250, 121}, 100, 100, true},
        PaintCase{"Width200", {0, 0, 200, 121}, 100, 100, true},
        PaintCase{"ShiftedControl", {17, 9, 290, 130}, 30, 20, true},
        PaintCase{"PictureLargerThanControlTiled", {10, 10, 60, 50}, 100, 100, true},
        PaintCase{"PictureLargerThanControlSingle", {10, 10, 60, 50}, 100, 100, false},
        PaintCase{"SmallPictureSingleShowsTheParent", {5, 5, 105, 105}, 30, 20, false},
        PaintCase{"ZeroWidthControl", {5, 5, 5, 105}, 30, 20, true},
        PaintCase{"ZeroHeightControl", {5, 5, 105, 5}, 30, 20, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TileImage, PartialRepaintMatchesTheFullOneAndDrawsOnlyVisibleTiles) {
  TileOnParent t(300, 130, {3, 2, 293, 121});
  auto log = std::make_shared<DrawLog>();
  auto bitmap = Pattern(30, 20);
  t.tiles.SetPicture(bitmap.get());
  t.tiles.SetTileImage(true);
  const ui::TRect area{130, 50, 190, 90};
  t.parent.PaintArea(area);
  ui::TSurface expected = t.Expected(30, 20, true, area);
  EXPECT_TRUE(SameSurface(t.parent.Surface(), expected));

  // With a recorder: the area covers tile columns 4..6 and rows 2..4 of the grid at (3, 2).
  TRecorder recorder(30, 20, log);
  // DrawOn subtracts this origin as it records, so it must be set before painting; the draws then
  // read as offsets from the control's corner. The control's copy shares this log.
  log->origin = ui::TPoint{3, 2};
  t.tiles.SetPicture(&recorder);
  t.parent.PaintArea(area);
  // Columns run from (130 - 3) / 30 = 4 to (189 - 3) / 30 = 6, rows from (50 - 2) / 20 = 2 to (89
  // - 2) / 20 = 4. The comparison also fixes the order: row by row, left to right.
  std::vector<ui::TPoint> want;
  for (int j = 2; j <= 4; ++j)
    for (int i = 4; i <= 6; ++i) want.push_back({i * 30, j * 20});
  EXPECT_EQ(log->draws, want);
}

TEST(TileImage, EmptyOrZeroSizedPictureDrawsNothing) {
  TileOnParent t(120, 120, {0, 0, 105, 105});
  t.tiles.SetTileImage(true);
  t.PaintAll();
  EXPECT_TRUE(AreaIs(t.parent.Surface(), {0, 0, 120, 120}, t.parent.Background()));
  ui::TBitmap flat;
  flat.SetSize(7, 0);  // height 0: tiling must not loop
  t.tiles.SetPicture(&flat);
  t.PaintAll();
  EXPECT_TRUE(AreaIs(t.parent.Surface(), {0, 0, 120, 120}, t.parent.Background()));
  auto bitmap = Pattern(10, 10);
  t.tiles.SetPicture(bitmap.get());
  // The bitmap is removed before any painting, so a single pixel of it on the parent would mean
  // the control still held it.
  t.tiles.SetPicture(nullptr);
  t.PaintAll();
  EXPECT_TRUE(AreaIs(t.parent.Surface(), {0, 0, 120, 120}, t.parent.Background()));
}

TEST(TileImage, DashedFrameOnlyAtDesignTimeAndUnderThePicture) {
  // A 10 x 10 picture shown once in a 40 x 30 control at (2, 2).
  auto bitmap = Pattern(10, 10);
  // Counts black pixels on the control's four edges, rows 2 and 31 and columns 2 and 41. Corners
  // count twice, so a solid frame would give 140.
  auto frame_pixels = [](const ui::TSurface& s) {
    int n = 0;
    for (int x = 2; x < 42; ++x) n += (s.Pixel(x, 2) == 0) + (s.Pixel(x, 31) == 0);
    for (int y = 2; y < 32; ++y) n += (s.Pixel(2, y) == 0) + (s.Pixel(41, y) == 0);
    return n;
  };
  {
    TileOnParent t(50, 40, {2, 2, 42, 32});
    t.tiles.SetPicture(bitmap.get());
    t.PaintAll();
    EXPECT_EQ(frame_pixels(t.parent.Surface()), 0) << "run time";
    EXPECT_TRUE(SameSurface(t.parent.Surface(), t.Expected(10, 10, false, {0, 0, 50, 40})));
  }
  TileOnParent t(50, 40, {2, 2, 42, 32});
  t.tiles.SetPicture(bitmap.get());
  t.tiles.SetDesigning(true);
  t.PaintAll();
  const ui::TSurface& s = t.parent.Surface();
  // The picture hides 10 counted pixels on the top edge and 10 on the left, leaving at most 120.
  // The bound of 40 leaves room for the gaps without fixing the dash pattern.
  EXPECT_GT(frame_pixels(s), 40) << "a dashed outline in the pen's black";
  // Offsets 15 and 20 both lie past the 10 pixels that the picture covers, so they show the frame
  // itself.
  EXPECT_EQ(s.Pixel(2 + 15, 2), 0u) << "the top edge starts with a dash";
  EXPECT_EQ(s.Pixel(2 + 20, 2), t.parent.Background()) << "and has gaps";
  EXPECT_EQ(s.Pixel(2 + 5, 2), Tone(5, 0)) << "the picture covers the frame";
  // This area starts below the picture, which ends at row 11, and stays inside the frame's columns
  // 2 and 41 and its bottom row 31.
  EXPECT_TRUE(AreaIs(s, {3, 13, 41, 31}, t.parent.Background())) << "the inside is not filled";
  EXPECT_TRUE(AreaIs(s, {0, 0, 50, 2}, t.parent.Background())) << "nothing outside the control";
}

TEST(TileImage, PopupMenuReferenceIsClearedWhenTheMenuGoes) {
  ctl::TTileImage tiles(nullptr);
  auto menu = std::make_unique<ui::TPopupMenu>(nullptr);
  tiles.SetPopupMenu(menu.get());
  EXPECT_EQ(tiles.PopupMenu(), menu.get());
  // The control does not own the menu, so it has to drop its pointer when the menu is destroyed
  // first.
  menu.reset();
  EXPECT_EQ(tiles.PopupMenu(), nullptr);
}

}  // namespace
