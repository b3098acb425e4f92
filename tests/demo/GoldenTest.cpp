// The three demonstration graphs after 100 feed ticks, pixel for pixel against pictures kept in
// tests/inputs/golden/ (24-bit BMP: our own reader reads them back exactly).
//
// The default font is mapped to the 6 × 13 bitmap font for this test: its glyphs are fixed
// pixels, so the pictures do not move with the rasteriser or hinting of the installed FreeType,
// as those of a scalable face could.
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

namespace {

using surface_test::kFixedFont;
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
  Golden() {
    ui::TFontEngine::MapFamily("MS Sans Serif", kFixedFont);
    rtl::RandSeed = 0;  // the sequence a fresh program draws
    form = CreateForm1();
    for (int i = 0; i < kTicks; ++i) form->Timer1->Tick();
  }
  ~Golden() override {
    form.reset();
    ui::TFontEngine::MapFamily("MS Sans Serif", "");
  }

  // The graph's area of the form as the ticks' drawings left it, and again after the whole
  // form has been repainted: both must be the golden picture.
  void Check(const ctl::TVantrel& graph) {
    const ui::TSurface drawn = Cut(form->Surface(), graph.BoundsRect());
    const std::string path = GoldenPath(graph.Name());
    if (surface_test::UpdatingGolden()) {
      surface_test::WriteGolden(path, drawn);
      GTEST_SKIP() << "wrote " << path;
    }
    const std::optional<ui::TSurface> golden = surface_test::ReadGolden(path);
    ASSERT_TRUE(golden) << "missing " << path << " (VANTREL_UPDATE_GOLDEN=1 writes it)";
    const ui::TSurface& expected = *golden;
    EXPECT_TRUE(surface_test::SameSurface(drawn, expected)) << "drawn at once: " << graph.Name();

    form->PaintArea(ui::TRect{0, 0, form->ClientWidth(), form->ClientHeight()});
    EXPECT_TRUE(surface_test::SameSurface(Cut(form->Surface(), graph.BoundsRect()), expected))
        << "repainted: " << graph.Name();
  }

  std::unique_ptr<TForm1> form;
};

TEST_F(Golden, Vantrel1BarsOnTheTilesWithLineAndCaption) {
  Check(*form->Vantrel1);
}
TEST_F(Golden, Vantrel2LabelsOnTheTiles) {
  Check(*form->Vantrel2);
}
TEST_F(Golden, Vantrel3WhiteBarsOnBlack) {
  Check(*form->Vantrel3);
}

}  // namespace
