// Solid fills, the most common paint, land exactly in their box whatever its size: one column
// (a bar) of any height, rows of any length around the store widths, whole rows of a surface,
// with wide rows whose stride exceeds their width too. Nothing beside the box changes.
#include <gtest/gtest.h>

#include <cstdint>

#include "SurfaceAssert.h"
#include "ui/graphics/Raster.h"
#include "ui/graphics/Surface.h"

namespace {

using Model = surface_test::PixelModel;
using surface_test::MatchesModel;

constexpr std::uint32_t kGround = 0x123456;
constexpr std::uint32_t kPaint = 0xFF0000;

TEST(SurfaceRaster, SolidFillsOfEverySmallSizeStayInTheirBox) {
  struct Case {
    int surface_w, surface_h;
  };
  // A narrow surface whose rows are one block, and a wide one whose rows are padded.
  for (const Case c : {Case{24, 26}, Case{70, 26}}) {
    for (int w = 1; w <= 20; ++w)
      for (int h = 1; h <= 21; ++h)
        for (const int left : {0, 3}) {
          ui::TSurface s(c.surface_w, c.surface_h, kGround);
          ui::TSurfaceRaster raster(s);
          const ui::TRect box{left, 2, left + w, 2 + h};
          raster.Fill(box, kPaint, ui::pmCopy, ui::bsSolid);
          Model m(c.surface_w, c.surface_h, kGround);
          for (int y = box.Top; y < box.Bottom; ++y)
            for (int x = box.Left; x < box.Right; ++x) m.At(x, y) = kPaint;
          ASSERT_TRUE(MatchesModel(s, m))
              << w << " x " << h << " at " << left << " on " << c.surface_w << " x " << c.surface_h;
        }
    // Whole rows, which are one block when the stride is the width.
    ui::TSurface s(c.surface_w, c.surface_h, kGround);
    ui::TSurfaceRaster raster(s);
    raster.Fill(ui::TRect{0, 5, c.surface_w, 9}, kPaint, ui::pmCopy, ui::bsSolid);
    Model m(c.surface_w, c.surface_h, kGround);
    for (int y = 5; y < 9; ++y)
      for (int x = 0; x < c.surface_w; ++x) m.At(x, y) = kPaint;
    ASSERT_TRUE(MatchesModel(s, m)) << "whole rows of " << c.surface_w;
  }
}

}  // namespace
