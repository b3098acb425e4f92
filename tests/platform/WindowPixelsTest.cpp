// Writing a form's changed areas into a window's pixels: whole, or only where they differ from
// what the window shows, with the box around what changed.
#include <gtest/gtest.h>

#include <vector>

#include "ui/platform/WindowPixels.h"

namespace platform_test {
namespace {

constexpr std::uint32_t kFill = 0x123456;

struct Case {
  const char* name;
  std::vector<ui::TPoint> changed;  // pixels of the form that differ from the window
  std::vector<ui::TRect> areas;     // what the form said changed
  std::vector<ui::TRect> shown;     // what goes out
};

TEST(WindowPixelsTest, OnlyWhatDiffersIsWrittenAndShown) {
  const std::vector<Case> cases = {
      {"nothing differs", {}, {{0, 0, 20, 10}}, {}},
      {"one pixel", {{7, 3}}, {{0, 0, 20, 10}}, {{7, 3, 8, 4}}},
      {"two rows apart", {{2, 1}, {15, 6}}, {{0, 0, 20, 10}}, {{2, 1, 16, 7}}},
      {"per area",
       {{1, 1}, {18, 8}},
       {{0, 0, 5, 5}, {10, 5, 20, 10}},
       {{1, 1, 2, 2}, {18, 8, 19, 9}}},
      {"outside the areas is not looked at", {{1, 1}}, {{10, 5, 20, 10}}, {}},
      {"clipped to the window", {{19, 9}}, {{15, 5, 40, 30}}, {{19, 9, 20, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::TSurface form(20, 10, 0xFFFFFF);
    std::vector<std::uint32_t> window(20 * 10, 0xFFFFFF);
    for (const ui::TPoint& p : c.changed) form.Row(p.Y)[p.X] = 0xFF0000;
    std::vector<ui::TRect> shown;
    ui::WritePixels(form, c.areas, kFill, ui::TWindowPixels{window.data(), 20, 10, 20},
                    ui::TWrite::WhatDiffers, shown);
    EXPECT_EQ(shown, c.shown);
    // The window holds the form's pixels wherever an area lies.
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        bool inside = false;
        for (const ui::TRect& a : c.areas)
          inside = inside || (x >= a.Left && x < a.Right && y >= a.Top && y < a.Bottom);
        const std::uint32_t expected = inside ? form.Pixel(x, y) : 0xFFFFFF;
        ASSERT_EQ(window[y * 20 + x], expected) << x << "," << y;
      }
  }
}

// A window larger than the form's surface (a resize on its way) gets the fill beyond it, and
// such an area goes out whole.
TEST(WindowPixelsTest, BeyondTheFormsSurfaceTheWindowGetsTheFill) {
  ui::TSurface form(10, 6, 0xAAAAAA);
  std::vector<std::uint32_t> window(16 * 8, 0);
  const ui::TWindowPixels to{window.data(), 16, 8, 16};
  for (const ui::TWrite how : {ui::TWrite::Whole, ui::TWrite::WhatDiffers}) {
    SCOPED_TRACE(how == ui::TWrite::Whole ? "whole" : "what differs");
    std::fill(window.begin(), window.end(), 0);
    std::vector<ui::TRect> shown;
    const std::vector<ui::TRect> areas{{8, 4, 16, 8}};
    ui::WritePixels(form, areas, kFill, to, how, shown);
    EXPECT_EQ(shown, areas);
    EXPECT_EQ(window[5 * 16 + 9], 0xAAAAAAu);
    EXPECT_EQ(window[5 * 16 + 12], kFill);
    EXPECT_EQ(window[7 * 16 + 9], kFill);
    EXPECT_EQ(window[3 * 16 + 9], 0u);  // outside the area
  }
}

}  // namespace
}  // namespace platform_test
