// Helpers of the canvas and font tests: a white surface with a canvas on it, pixel pictures as
// strings, and a PNG of the surface in $VANTREL_TEST_OUTPUT when a test fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FixedFont.h"
#include "SurfaceAssert.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/Surface.h"

namespace canvas_test {

inline constexpr std::uint32_t kWhite = 0xFFFFFF;
using surface_test::kFixedFont;

// The surface as rows of characters: '.' for `background`, '#' for `ink`, '?' for anything else.
inline std::string Picture(const ui::TSurface& s, std::uint32_t ink = 0,
                           std::uint32_t background = kWhite) {
  std::string out;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      std::uint32_t p = s.Pixel(x, y);
      out += p == background ? '.' : p == ink ? '#' : '?';
    }
    out += '\n';
  }
  return out;
}

// The set pixels (those not `background`) as a list of points, row by row.
inline std::vector<ui::TPoint> SetPixels(const ui::TSurface& s, std::uint32_t background = kWhite) {
  std::vector<ui::TPoint> out;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Pixel(x, y) != background) out.push_back(ui::TPoint{x, y});
  return out;
}

// A white surface with a canvas drawing on all of it; dumps the surface when the test failed.
class CanvasFixture : public ::testing::Test {
 protected:
  void Reset(int width, int height) {
    surface.Resize(width, height, kWhite);
    canvas.SetSurface(&surface);
  }
  void SetUp() override { Reset(16, 16); }
  void TearDown() override {
    if (!HasFailure()) return;
    const std::string path = surface_test::SaveSurface(surface);
    if (!path.empty()) std::fprintf(stderr, "surface saved to %s\n", path.c_str());
  }
  ui::TSurface surface{16, 16, kWhite};
  ui::TSurfaceCanvas canvas{surface};
};

}  // namespace canvas_test
