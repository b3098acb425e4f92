// The three demonstration graphs after 100 feed ticks, pixel for pixel against pictures kept in
// tests/inputs/golden/ (24-bit BMP: our own reader reads them back exactly).
//
// At 96 pixels per inch the default font is mapped to the 6 × 13 bitmap font: its glyphs are
// fixed pixels, so the pictures do not move with the rasteriser or hinting of the installed
// FreeType, as those of a scalable face could. The pictures at 144 show the size of the text,
// which a font of one size cannot: they are drawn in Liberation Sans (fonts-liberation) with
// Debian 12's FreeType, monochrome and hinted.
//
// To write the pictures anew after an intended change, run the test with
// VANTREL_UPDATE_GOLDEN=1 and look at what it wrote before committing it. When a picture
// differs, the actual and the expected one are saved as PNG into $VANTREL_TEST_OUTPUT.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FixedFont.h"
#include "Golden.h"
#include "MainForm.h"
#include "SurfaceAssert.h"
#include "ctl/Vantrel.h"
#include "rtl/Random.h"
#include "ui/forms/Timer.h"
#include "ui/graphics/Bmp.h"
#include "ui/graphics/FontEngine.h"
#include "ui/headless/HeadlessSystem.h"

namespace {

using surface_test::kFixedFont;
// Mapped to the default family where the size of the text is what a test shows.
constexpr char kScalableFont[] = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
constexpr int kTicks = 100;

std::string GoldenPath(const std::string& name) {
  return std::string(VANTREL_TEST_INPUTS) + "/golden/" + name + ".bmp";
}

ui::TSurface Cut(const ui::TSurface& s, const ui::TRect& r) {
  ui::TSurface out(static_cast<int>(r.Width()), static_cast<int>(r.Height()));
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) out.Row(y)[x] = s.Pixel(r.Left + x, r.Top + y);
  return out;
}

class Golden : public ::testing::Test {
 protected:
  ~Golden() override {
    form.reset();
    ui::TFontEngine::MapFamily("MS Sans Serif", "");
  }

  // The form after kTicks ticks on a screen of `pixels_per_inch`, its default family drawn
  // with the font file `font`.
  void Build(int pixels_per_inch, const char* font) {
    ui::THeadlessSystem::TOptions options;
    options.pixels_per_inch = pixels_per_inch;
    system = std::make_unique<ui::THeadlessSystem>(options);
    ui::TFontEngine::MapFamily("MS Sans Serif", font);
    rtl::RandSeed = 0;  // the sequence a fresh program draws
    form = CreateForm1();
    for (int i = 0; i < kTicks; ++i) form->Timer1->Tick();
  }

  // The graph's area of the form as the ticks' drawings left it, and again after the whole
  // form has been repainted: both must be the golden picture `name`.
  void Check(const ctl::TVantrel& graph, const std::string& name) {
    const ui::TSurface drawn = Cut(form->Surface(), graph.BoundsRect());
    const std::string path = GoldenPath(name);
    if (surface_test::UpdatingGolden()) {
      surface_test::WriteGolden(path, drawn);
      GTEST_SKIP() << "wrote " << path;
    }
    const std::optional<ui::TSurface> golden = surface_test::ReadGolden(path);
    ASSERT_TRUE(golden) << "missing " << path << " (VANTREL_UPDATE_GOLDEN=1 writes it)";
    const ui::TSurface& expected = *golden;
    EXPECT_TRUE(surface_test::SameSurface(drawn, expected)) << "drawn at once: " << name;

    form->PaintArea(ui::TRect{0, 0, form->ClientWidth(), form->ClientHeight()});
    EXPECT_TRUE(surface_test::SameSurface(Cut(form->Surface(), graph.BoundsRect()), expected))
        << "repainted: " << name;
  }

  std::unique_ptr<ui::THeadlessSystem> system;
  std::unique_ptr<TForm1> form;
};

TEST_F(Golden, Vantrel1BarsOnTheTilesWithLineAndCaption) {
  Build(96, kFixedFont);
  Check(*form->Vantrel1, "Vantrel1");
}
TEST_F(Golden, Vantrel2LabelsOnTheTiles) {
  Build(96, kFixedFont);
  Check(*form->Vantrel2, "Vantrel2");
}
TEST_F(Golden, Vantrel3WhiteBarsOnBlack) {
  Build(96, kFixedFont);
  Check(*form->Vantrel3, "Vantrel3");
}

// At 144 pixels per inch the form is scaled by its font (Height -11 designed at 96, so -17)
// and the graphs draw their texts in a new canvas's font, 8 points: 16 pixels. A scalable face
// shows the height, where the fixed bitmap font has one size only.
TEST_F(Golden, At144PixelsPerInchTheGraphsTextsAre16PixelsHigh) {
  Build(144, kScalableFont);
  EXPECT_EQ(form->Font().Height(), -17);
  EXPECT_EQ(form->Vantrel1->Canvas().Font().Height(), -16);
  Check(*form->Vantrel1, "Vantrel1-144dpi");
  Check(*form->Vantrel2, "Vantrel2-144dpi");
}

}  // namespace
