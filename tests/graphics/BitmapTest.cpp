// TBitmap: sizes and their limits, change notification, deep copies, drawing through a canvas
// (opaque and transparent, clipped, far outside) and its BMP data.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "FailingMemory.h"
#include "SurfaceAssert.h"
#include "rtl/Exceptions.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Bmp.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/GraphicsObjects.h"

namespace {

using surface_test::AreaIs;
using surface_test::PixelIs;
using surface_test::SameSurface;

constexpr std::uint32_t kWhite = 0xFFFFFF;

// A w x h bitmap whose pixel (x, y) is Tone(x, y): every pixel tells where it came from.
std::uint32_t Tone(int x, int y) {
  return 0x100000u * (x + 1) + 0x000100u * (y + 1) + 0x07;
}
void Fill(ui::TBitmap& b, int w, int h) {
  ui::TSurface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.Row(y)[x] = Tone(x, y);
  b.SetPixels(s);
}

struct Counter {
  int changes = 0;
  void Attach(ui::TGraphic& g) {
    g.OnChange = [this](ui::TObject*) { ++changes; };
  }
};

TEST(Bitmap, StartsEmptyAndGrowsWhite) {
  ui::TBitmap b;
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.ClassName(), "TBitmap");
  b.SetWidth(5);
  EXPECT_TRUE(b.Empty());  // 5 x 0
  b.SetHeight(3);
  ASSERT_FALSE(b.Empty());
  EXPECT_EQ(b.Width(), 5);
  EXPECT_EQ(b.Height(), 3);
  EXPECT_FALSE(b.Composing()) << "only Compose composes";
  EXPECT_TRUE(AreaIs(b.Surface(), {0, 0, 5, 3}, kWhite));
}

// Compose replaces the picture, and the file it was loaded from, with a white one that stays a
// recording while it is drawn on, drawn elsewhere, copied or saved; the first thing that needs
// its pixels finishes it.
TEST(Bitmap, ComposeKeepsAWhitePictureAsARecordingUntilItsPixelsAreNeeded) {
  ui::TBitmap b;
  b.LoadFromData(ui::EncodeBmp(ui::TSurface(3, 3, 0x123456)));
  Counter counter;
  counter.Attach(b);
  b.Compose(4, 2);
  EXPECT_EQ(counter.changes, 1);
  ASSERT_TRUE(b.Composing());
  EXPECT_EQ(b.Width(), 4);
  b.Canvas().Brush().SetColor(ui::clRed);
  b.Canvas().FillRect({0, 0, 2, 2});
  EXPECT_EQ(counter.changes, 2);
  ui::TSurface shown(4, 2, 0);
  ui::TSurfaceCanvas(shown).Draw(0, 0, &b);
  ui::TBitmap copy;
  copy.Assign(&b);
  ui::TBitmap saved;
  saved.LoadFromData(b.SaveToData());
  EXPECT_TRUE(b.Composing());
  EXPECT_EQ(b.Canvas().Pixels(2, 0), ui::clWhite) << "a read needs the pixels";
  EXPECT_FALSE(b.Composing());
  const ui::TSurface* results[] = {&b.Surface(), &shown, &copy.Surface(), &saved.Surface()};
  for (const ui::TSurface* s : results) {
    EXPECT_TRUE(AreaIs(*s, {0, 0, 2, 2}, 0xFF0000));
    EXPECT_TRUE(AreaIs(*s, {2, 0, 4, 2}, kWhite));
  }
}

TEST(Bitmap, ResizeKeepsWhatFitsAndWhitensTheRest) {
  ui::TBitmap b;
  Fill(b, 4, 3);
  b.SetSize(6, 2);
  ui::TSurface expected(6, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) expected.Row(y)[x] = Tone(x, y);
  EXPECT_TRUE(SameSurface(b.Surface(), expected));
  b.SetSize(-1, 7);  // negative counts as 0
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 7);
}

// The one limit is the surface's, 1 GiB of pixels whatever the shape: beyond it SetSize raises
// EOutOfMemory and changes nothing, composing or not, and so does Compose. Below it any shape is
// fine, however far beyond what a BMP file may ask for.
TEST(Bitmap, SizesBeyondTheSurfaceLimitAreRefusedAndChangeNothing) {
  for (const bool composing : {false, true}) {
    SCOPED_TRACE(composing ? "composing" : "with pixels");
    ui::TBitmap b;
    if (composing)
      b.Compose(2, 2);
    else
      Fill(b, 2, 2);
    ASSERT_EQ(b.Composing(), composing);
    Counter counter;
    counter.Attach(b);
    for (auto [w, h] : std::vector<std::pair<int, int>>{
             {16385, 16384}, {1 << 28, 2}, {2, 1 << 28}, {INT_MAX, INT_MAX}}) {
      EXPECT_THROW(b.SetSize(w, h), rtl::EOutOfMemory) << w << " x " << h;
      EXPECT_THROW(b.Compose(w, h), rtl::EOutOfMemory) << w << " x " << h;
    }
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Composing(), composing);
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(b.Surface().Pixel(1, 1), composing ? kWhite : Tone(1, 1));
  }
  ui::TBitmap wide;
  Fill(wide, 2, 2);
  wide.SetSize(20000, 65);
  EXPECT_EQ(wide.Surface().Pixel(1, 1), Tone(1, 1));
  EXPECT_EQ(wide.Surface().Pixel(19999, 64), kWhite);
  ui::TBitmap tall;
  tall.SetSize(1 << 16, 1 << 12);  // exactly the limit
  EXPECT_EQ(tall.Width(), 1 << 16);
}

TEST(Bitmap, TellsOnChangeForRealChangesOnly) {
  ui::TBitmap b;
  Counter counter;
  counter.Attach(b);
  b.SetSize(0, 0);
  EXPECT_EQ(counter.changes, 0) << "same size";
  b.SetSize(10, 10);
  EXPECT_EQ(counter.changes, 1);
  b.SetWidth(10);
  EXPECT_EQ(counter.changes, 1) << "same width";
  b.Canvas().SetPixels(3, 3, ui::clRed);
  EXPECT_EQ(counter.changes, 2) << "drawing on its canvas";
  b.Canvas().SetPixels(30, 3, ui::clRed);
  EXPECT_EQ(counter.changes, 2) << "a pixel outside touches nothing";
  b.Canvas().Brush().SetColor(ui::clBlue);
  b.Canvas().FillRect({0, 0, 4, 4});
  EXPECT_EQ(counter.changes, 3);
  b.SetTransparent(true);
  EXPECT_EQ(counter.changes, 4);
  b.LoadFromData(ui::EncodeBmp(ui::TSurface(2, 2)));
  EXPECT_EQ(counter.changes, 5);
}

TEST(Bitmap, CanvasDrawsOnTheBitmapsOwnPixels) {
  ui::TBitmap b;
  b.SetSize(4, 3);
  ui::TCanvas& c = b.Canvas();
  c.Brush().SetColor(ui::clRed);
  c.FillRect({-5, -5, 2, 2});  // clipped to the bitmap
  EXPECT_TRUE(AreaIs(b.Surface(), {0, 0, 2, 2}, 0xFF0000));
  EXPECT_TRUE(PixelIs(b.Surface(), 2, 0, kWhite));
  EXPECT_TRUE(PixelIs(b.Surface(), 0, 2, kWhite));
  // The canvas follows a resize of its bitmap.
  b.SetSize(8, 8);
  c.SetPixels(7, 7, ui::clBlue);
  EXPECT_TRUE(PixelIs(b.Surface(), 7, 7, 0x0000FF));
}

TEST(Bitmap, AssignMakesADeepCopy) {
  ui::TBitmap a, b;
  Fill(a, 3, 2);
  a.SetTransparent(true);
  Counter counter;
  counter.Attach(b);
  b.Assign(&a);
  EXPECT_GE(counter.changes, 1);
  a.Canvas().SetPixels(0, 0, ui::clBlack);
  EXPECT_EQ(b.Surface().Pixel(0, 0), Tone(0, 0));
  EXPECT_TRUE(b.Transparent());
  auto clone = b.Clone();
  ASSERT_EQ(clone->ClassName(), "TBitmap");
  EXPECT_TRUE(SameSurface(static_cast<ui::TBitmap&>(*clone).Surface(), b.Surface()));
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, AssignFromAnotherKindRaisesAndKeepsThePixels) {
  ui::TBitmap b;
  Fill(b, 2, 2);
  ui::TPen pen;
  try {
    b.Assign(&pen);
    FAIL() << "no exception";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPen to a TBitmap");
  }
  EXPECT_EQ(b.Width(), 2);
}

struct DrawCase {
  const char* name;
  int x, y;
  ui::TRect touched;  // what the canvas reports, in surface coordinates
};

class BitmapDraw : public ::testing::TestWithParam<DrawCase> {};

// A 3 x 2 bitmap drawn onto a white 6 x 5 surface: every surface pixel is either white or the
// bitmap pixel that belongs there.
TEST_P(BitmapDraw, CopiesOpaquelyAndCutsAtTheEdges) {
  const DrawCase& c = GetParam();
  ui::TBitmap b;
  Fill(b, 3, 2);
  ui::TSurface surface(6, 5, kWhite);
  ui::TSurfaceCanvas canvas(surface);
  canvas.Draw(c.x, c.y, &b);
  ui::TSurface expected(6, 5, kWhite);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const std::int64_t bx = std::int64_t{x} - c.x, by = std::int64_t{y} - c.y;
      if (bx >= 0 && bx < 3 && by >= 0 && by < 2)
        expected.Row(y)[x] = Tone(static_cast<int>(bx), static_cast<int>(by));
    }
  EXPECT_TRUE(SameSurface(surface, expected));
  EXPECT_EQ(canvas.ChangedArea(), c.touched);
}

INSTANTIATE_TEST_SUITE_P(Positions, BitmapDraw,
                         ::testing::Values(DrawCase{"Inside", 1, 2, {1, 2, 4, 4}},
                                           DrawCase{"TopLeftCut", -1, -1, {0, 0, 2, 1}},
                                           DrawCase{"BottomRightCut", 5, 4, {5, 4, 6, 5}},
                                           DrawCase{"JustOutsideLeft", -3, 0, {}},
                                           DrawCase{"JustOutsideBottom", 0, 5, {}},
                                           DrawCase{"NearIntMax", INT_MAX - 1, INT_MAX, {}},
                                           DrawCase{"NearIntMin", INT_MIN, INT_MIN + 1, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bitmap, DrawHonoursTheCanvasOriginAndClip) {
  // A canvas whose (0, 0) lies at (2, 1) of the surface and which may touch only the surface
  // pixels (3, 2)..(6, 4).
  ui::TBitmap b;
  Fill(b, 3, 2);
  ui::TSurface surface(8, 6, kWhite);
  ui::TSurfaceCanvas canvas;
  canvas.SetSurface(&surface, ui::TPoint{2, 1}, ui::TRect{3, 2, 6, 4});
  canvas.Draw(-2, 0, &b);  // surface (0, 1)..(3, 3): ends just left of the clip
  EXPECT_TRUE(AreaIs(surface, {0, 0, 8, 6}, kWhite));
  canvas.Draw(2, 1, &b);  // bitmap at surface (4, 2)..(7, 4); cut at the clip's right
  ui::TSurface expected(8, 6, kWhite);
  for (int y = 2; y < 4; ++y)
    for (int x = 4; x < 6; ++x) expected.Row(y)[x] = Tone(x - 4, y - 2);
  EXPECT_TRUE(SameSurface(surface, expected));
  EXPECT_EQ(canvas.ChangedArea(), (ui::TRect{4, 2, 6, 4}));
}

TEST(Bitmap, TransparentDrawLeavesTheBottomLeftColourOut) {
  ui::TBitmap b;
  ui::TSurface s(2, 2);
  s.Row(0)[0] = 0x00FF00;
  s.Row(0)[1] = 0x123456;
  s.Row(1)[0] = 0x00FF00;  // the bottom-left pixel: the transparent colour
  s.Row(1)[1] = 0x654321;
  b.SetPixels(s);
  b.SetTransparent(true);
  ui::TSurface surface(2, 2, 0xABCDEF);
  ui::TSurfaceCanvas canvas(surface);
  canvas.Draw(0, 0, &b);
  EXPECT_EQ(surface.Pixel(0, 0), 0xABCDEFu);
  EXPECT_EQ(surface.Pixel(1, 0), 0x123456u);
  EXPECT_EQ(surface.Pixel(0, 1), 0xABCDEFu);
  EXPECT_EQ(surface.Pixel(1, 1), 0x654321u);
}

TEST(Bitmap, EmptyBitmapDrawsNothing) {
  ui::TBitmap b;
  b.SetWidth(4);  // 4 x 0
  ui::TSurface surface(3, 3, kWhite);
  ui::TSurfaceCanvas canvas(surface);
  canvas.Draw(0, 0, &b);
  EXPECT_TRUE(canvas.ChangedArea().IsEmpty());
}

TEST(Bitmap, BitmapOntoBitmapCanvas) {
  // The way a graph composes: an off-screen bitmap gets tiles drawn onto its canvas.
  ui::TBitmap tile, target;
  Fill(tile, 2, 2);
  target.SetSize(5, 3);
  Counter counter;
  counter.Attach(target);
  target.Canvas().Draw(-1, 1, &tile);
  EXPECT_EQ(counter.changes, 1);
  EXPECT_EQ(target.Surface().Pixel(0, 1), Tone(1, 0));
  EXPECT_EQ(target.Surface().Pixel(0, 2), Tone(1, 1));
  EXPECT_EQ(target.Surface().Pixel(1, 1), kWhite);
}

TEST(Bitmap, DrawnOntoItsOwnCanvasCopiesTheFormerPixels) {
  ui::TBitmap b;
  Fill(b, 4, 4);
  b.Canvas().Draw(1, 1, &b);  // overlapping source and target
  ui::TSurface expected = b.Surface();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      expected.Row(y)[x] = x >= 1 && y >= 1 ? Tone(x - 1, y - 1) : Tone(x, y);
  EXPECT_TRUE(SameSurface(b.Surface(), expected));
}

TEST(Bitmap, DataRoundTripsAndEmptyMeansNoData) {
  ui::TBitmap a, b;
  Fill(a, 5, 3);
  b.LoadFromData(a.SaveToData());
  EXPECT_TRUE(SameSurface(b.Surface(), a.Surface()));
  ui::TBitmap empty;
  EXPECT_TRUE(empty.SaveToData().empty());
  b.LoadFromData({});
  EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, SavesTheFileItLoadedUntilItsPixelsChange) {
  // An 8-bit grey file with the 12-byte core header: not the layout the bitmap writes itself.
  std::vector<std::uint8_t> file = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0x1A, 0x03, 0,
                                    0,   12,  0, 0, 0, 2, 0, 1, 0, 1, 0,    8,    0};
  for (int i = 0; i < 256; ++i) file.insert(file.end(), 3, static_cast<std::uint8_t>(i));
  file.insert(file.end(), {0x40, 0x80, 0, 0});
  const std::uint32_t size = static_cast<std::uint32_t>(file.size());
  for (int k = 0; k < 4; ++k) file[2 + k] = static_cast<std::uint8_t>(size >> (8 * k));

  ui::TBitmap b;
  b.LoadFromData(file);
  EXPECT_EQ(b.SaveToData(), file);
  ui::TBitmap copy;
  copy.Assign(&b);
  EXPECT_EQ(copy.SaveToData(), file) << "a copy keeps the file too";

  b.Canvas().SetPixels(0, 0, ui::clWhite);
  const std::vector<std::uint8_t> changed = b.SaveToData();
  EXPECT_NE(changed, file);
  ui::TBitmap reread;
  reread.LoadFromData(changed);
  EXPECT_TRUE(PixelIs(reread.Surface(), 0, 0, kWhite));
  EXPECT_TRUE(PixelIs(reread.Surface(), 1, 0, 0x808080));
}

TEST(Bitmap, BadDataLeavesTheBitmapAsItWas) {
  ui::TBitmap b;
  Fill(b, 3, 3);
  Counter counter;
  counter.Attach(b);
  std::vector<std::uint8_t> bad = ui::EncodeBmp(ui::TSurface(2, 2));
  bad.pop_back();
  bad.pop_back();
  bad.pop_back();
  EXPECT_THROW(b.LoadFromData(bad), rtl::EInvalidGraphic);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Surface().Pixel(2, 2), Tone(2, 2));
  EXPECT_EQ(counter.changes, 0);
}

}  // namespace

namespace {

// Memory that cannot be had: SetSize of a bitmap with pixels and loading a BMP file raise
// EOutOfMemory and keep the bitmap's size, pixels and loaded file; drawing on it then works.
TEST(BitmapMemory, FailedAllocationsKeepThePictureAndDrawingGoesOn) {
  ui::TBitmap b;
  Fill(b, 4, 3);
  const std::vector<std::uint8_t> file = b.SaveToData();
  b.LoadFromData(file);
  ui::TBitmap other;
  Fill(other, 9, 9);
  const std::vector<std::uint8_t> other_file = other.SaveToData();
  Counter counter;
  counter.Attach(b);
  {
    test_support::FailingPixelMemory memory;
    EXPECT_THROW(b.SetSize(40, 30), rtl::EOutOfMemory);
    EXPECT_THROW(b.LoadFromData(other_file), rtl::EOutOfMemory);  // the BMP reader's surface
    EXPECT_GE(memory.refused, 2);
  }
  EXPECT_EQ(counter.changes, 0);
  ASSERT_EQ(b.Width(), 4);
  ASSERT_EQ(b.Height(), 3);
  EXPECT_EQ(b.SaveToData(), file) << "still the file it loaded";
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b.Surface().Pixel(x, y), Tone(x, y));
  b.Canvas().SetPixels(1, 1, ui::clRed);
  EXPECT_EQ(b.Surface().Pixel(1, 1), 0xFF0000u);
  b.SetSize(40, 30);
  EXPECT_EQ(b.Surface().Pixel(39, 29), kWhite);
}

// A composed picture whose pixels cannot be had stays composed: finishing it, by Surface or by a
// read, raises EOutOfMemory and changes nothing, and it still shows where it is drawn.
TEST(BitmapMemory, AComposedPictureThatCannotBeFinishedStaysComposed) {
  ui::TBitmap b;
  b.Compose(6, 4);
  b.Canvas().Brush().SetColor(ui::clRed);
  b.Canvas().FillRect({1, 1, 3, 3});
  {
    test_support::FailingPixelMemory memory;
    EXPECT_THROW(b.Surface(), rtl::EOutOfMemory);
    EXPECT_THROW(b.Canvas().Pixels(0, 0), rtl::EOutOfMemory);
    EXPECT_TRUE(b.Composing());
  }
  ui::TSurface shown(6, 4, 0);
  ui::TSurfaceCanvas(shown).Draw(0, 0, &b);
  EXPECT_TRUE(AreaIs(shown, {1, 1, 3, 3}, 0xFF0000));
  EXPECT_TRUE(PixelIs(shown, 0, 0, kWhite));
  EXPECT_TRUE(AreaIs(b.Surface(), {1, 1, 3, 3}, 0xFF0000));
  EXPECT_FALSE(b.Composing());
}

}  // namespace
