// Writing a form's areas into a window's pixels where the window has pixels of its own (SDL's
// window surface): each area clipped to the window, the fill beyond the form's surface.
#include <gtest/gtest.h>

#include <vector>

#include "ui/platform/WindowPixels.h"

namespace platform_test {
namespace {

constexpr std::uint32_t kFill = 0x123456;

TEST(WindowPixelsTest, TheAreasAreWrittenAndShownClippedToTheWindow) {
  ui::TSurface form(20, 10, 0xFFFFFF);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) form.Row(y)[x] = static_cast<std::uint32_t>(y * 20 + x);
  std::vector<std::uint32_t> window(20 * 10, 0xABCDEF);
  const std::vector<ui::TRect> areas{{0, 0, 5, 5}, {15, 5, 40, 30}, {30, 0, 40, 5}};
  std::vector<ui::TRect> shown;
  ui::WritePixels(form, areas, kFill, ui::TWindowPixels{window.data(), 20, 10, 20}, shown);
  EXPECT_EQ(shown, (std::vector<ui::TRect>{{0, 0, 5, 5}, {15, 5, 20, 10}}));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = (x < 5 && y < 5) || (x >= 15 && y >= 5);
      ASSERT_EQ(window[y * 20 + x], inside ? form.Pixel(x, y) : 0xABCDEFu) << x << "," << y;
    }
}

// A window larger than the form's surface (a resize on its way) gets the fill beyond it.
TEST(WindowPixelsTest, BeyondTheFormsSurfaceTheWindowGetsTheFill) {
  ui::TSurface form(10, 6, 0xAAAAAA);
  std::vector<std::uint32_t> window(16 * 8, 0);
  std::vector<ui::TRect> shown;
  const std::vector<ui::TRect> areas{{8, 4, 16, 8}};
  ui::WritePixels(form, areas, kFill, ui::TWindowPixels{window.data(), 16, 8, 16}, shown);
  EXPECT_EQ(shown, areas);
  EXPECT_EQ(window[5 * 16 + 9], 0xAAAAAAu);
  EXPECT_EQ(window[5 * 16 + 12], kFill);
  EXPECT_EQ(window[7 * 16 + 9], kFill);
  EXPECT_EQ(window[3 * 16 + 9], 0u);  // outside the area
}

}  // namespace
}  // namespace platform_test
