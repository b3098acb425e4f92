// TPaintBox and TImage on a parent: what a repaint puts on the parent's surface, and which
// changes ask for a repaint.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "CountingParent.h"
#include "PatternBitmap.h"
#include "SurfaceAssert.h"
#include "rtl/Exceptions.h"
#include "ui/controls/Image.h"
#include "ui/controls/PaintBox.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/GraphicsObjects.h"

namespace {

using surface_test::AreaIs;
using surface_test::CountingParent;
using surface_test::SameSurface;

using surface_test::Tone;
std::unique_ptr<ui::TBitmap> Pattern(int w, int h) {
  return surface_test::PatternBitmap(w, h);
}

// The parent's background with the picture's pixels where they land, cut to `clip`.
ui::TSurface Expect(const CountingParent& parent, int w, int h, int at_x, int at_y,
                    const ui::TRect& clip, int pw, int ph) {
  // Starting from plain background makes a pixel painted outside the picture or the clip show up
  // as a difference. The picture's right and bottom edges are exclusive.
  ui::TSurface s(w, h, parent.Background());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (clip.Contains(x, y) && x >= at_x && y >= at_y && x < at_x + pw && y < at_y + ph)
        s.Row(y)[x] = Tone(x - at_x, y - at_y);
  return s;
}

TEST(PaintBox, IsASquareOf105AndPaintsThroughOnPaint) {
  CountingParent parent(40, 30);
  ui::TPaintBox box(nullptr);
  EXPECT_EQ(box.Width(), 105);
  EXPECT_EQ(box.Height(), 105);
  box.SetParent(&parent);
  box.SetBounds(10, 5, 8, 6);

  parent.PaintArea({0, 0, 40, 30});  // no handler: the parent's background shows
  EXPECT_TRUE(AreaIs(parent.Surface(), {0, 0, 40, 30}, parent.Background()));

  // A list rather than a flag, so that one comparison shows both that the handler ran once and
  // that the box itself was the sender.
  std::vector<ui::TObject*> senders;
  box.OnPaint = [&](ui::TObject* sender) {
    senders.push_back(sender);
    box.Canvas().Brush().SetColor(ui::clRed);
    box.Canvas().FillRect({-5, -5, 100, 100});  // cut to the box
  };
  parent.PaintArea({0, 0, 40, 30});
  EXPECT_EQ(senders, std::vector<ui::TObject*>{&box});
  // At (10, 5) and 8 by 6 in size, the box ends before column 18 and row 11. Unclipped, the fill
  // would have covered (5, 0) to (110, 105) of the parent and coloured the strips checked next.
  EXPECT_TRUE(AreaIs(parent.Surface(), {10, 5, 18, 11}, 0xFF0000));
  EXPECT_TRUE(AreaIs(parent.Surface(), {0, 0, 40, 5}, parent.Background()));
  EXPECT_TRUE(AreaIs(parent.Surface(), {18, 0, 40, 30}, parent.Background()));
}

TEST(Image, PaintsItsPictureAtTheTopLeftCutToItsBounds) {
  CountingParent parent(40, 30);
  ui::TImage image(nullptr);
  EXPECT_EQ(image.Width(), 105);
  image.SetParent(&parent);
  image.SetBounds(5, 4, 10, 8);
  // Larger than the image on purpose: placed at (5, 4), the 12 by 12 picture would reach (17, 16),
  // so the bounds must cut its last two columns and last four rows.
  auto picture = Pattern(12, 12);
  image.SetPicture(picture.get());
  parent.PaintArea({0, 0, 40, 30});
  EXPECT_TRUE(SameSurface(parent.Surface(), Expect(parent, 40, 30, 5, 4, {5, 4, 15, 12}, 12, 12)));
}

TEST(Image, CentresByTruncatedHalves) {
  CountingParent parent(30, 30);
  ui::TImage image(nullptr);
  image.SetParent(&parent);
  image.SetBounds(0, 0, 20, 20);
  // Odd sizes tell two ways of centring apart. Halving the difference of the lengths would give 15
  // / 2 = 7 and 13 / 2 = 6, one pixel off in both directions from halving each length first.
  auto picture = Pattern(5, 7);
  image.SetPicture(picture.get());
  image.SetCenter(true);
  parent.PaintArea({0, 0, 30, 30});
  // x = 10 - 2 = 8, y = 10 - 3 = 7
  EXPECT_TRUE(SameSurface(parent.Surface(), Expect(parent, 30, 30, 8, 7, {0, 0, 20, 20}, 5, 7)));
}

TEST(Image, RepaintRequests) {
  CountingParent parent(40, 30);
  ui::TImage image(nullptr);
  image.SetParent(&parent);
  auto picture = Pattern(3, 3);

  // Cleared before each step, so that requests made by the setup or by an earlier step are not
  // counted.
  parent.requests = 0;
  image.SetPicture(picture.get());
  EXPECT_GE(parent.requests, 1) << "assigning a picture";

  parent.requests = 0;
  // The pixel is changed on the graphic itself, without calling the image, so the request shows
  // that the image follows changes of what it holds.
  dynamic_cast<ui::TBitmap*>(image.Picture()->Graphic())->Canvas().SetPixels(0, 0, ui::clRed);
  EXPECT_EQ(parent.requests, 1) << "a change of the held graphic";

  parent.requests = 0;
  image.SetCenter(false);
  EXPECT_EQ(parent.requests, 0) << "Center unchanged";

  // A pen is an object but no picture, so the assignment must throw before it touches anything: no
  // request is made and the 3 pixel wide picture stays.
  ui::TPen pen;
  parent.requests = 0;
  EXPECT_THROW(image.SetPicture(&pen), rtl::EConvertError);
  EXPECT_EQ(parent.requests, 0) << "a refused picture";
  EXPECT_EQ(image.Picture()->Width(), 3);

  image.SetPicture(nullptr);
  EXPECT_EQ(image.Picture()->Graphic(), nullptr);
  parent.PaintArea({0, 0, 40, 30});
  EXPECT_TRUE(AreaIs(parent.Surface(), {0, 0, 40, 30}, parent.Background()));
}

}  // namespace
