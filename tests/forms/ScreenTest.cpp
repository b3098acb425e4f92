// The screen's resolution as the window system sets it: fonts convert points at it.
#include <gtest/gtest.h>

#include "ui/forms/Screen.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/GraphicsObjects.h"

namespace forms_test {
namespace {

TEST(ScreenTest, FontsConvertPointsAtTheScreensResolution) {
  struct Case {
    int pixels_per_inch;  // as set; 0: unknown
    int points;
    int height;          // of SetSize(points)
    int default_height;  // of a new font and a new canvas's: 8 points
  };
  const Case cases[] = {
      {0, 8, -11, -11},   {96, 8, -11, -11},   {120, 8, -13, -13},
      {144, 8, -16, -16}, {120, 10, -17, -13}, {72, 8, -8, -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixels_per_inch);
    ui::Screen().SetMetrics(800, 600, c.pixels_per_inch);
    EXPECT_EQ(ui::TFont::PixelsPerInch(), c.pixels_per_inch > 0 ? c.pixels_per_inch : 96);
    ui::TFont font;
    EXPECT_EQ(font.Height(), c.default_height);
    EXPECT_EQ(font.Size(), 8);
    EXPECT_EQ(ui::TCanvas().Font().Height(), c.default_height);
    font.SetSize(c.points);
    EXPECT_EQ(font.Height(), c.height);
    EXPECT_EQ(font.Size(), c.points);
  }
  ui::Screen().SetMetrics(0, 0, 0);
  EXPECT_EQ(ui::TFont::PixelsPerInch(), 96);
  EXPECT_EQ(ui::TFont().Height(), -11);
}

}  // namespace
}  // namespace forms_test
