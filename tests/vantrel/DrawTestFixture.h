// A graph on a parent window away from the parent's origin, with the 6 × 13 fixed font as the
// default font, and helpers that take the graph's picture from the parent's surface and build
// the pictures a test expects.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FixedFont.h"
#include "SurfaceAssert.h"
#include "ctl/Vantrel.h"
#include "ui/controls/Control.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/FontEngine.h"

namespace draw_test {

using surface_test::kFixedFont;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

inline std::uint32_t Px(ui::TColor c) {
  return ui::ColorToPixel(c);
}

// A parent that remembers what was shown outside its repaints.
class Window : public ui::TWinControl {
 public:
  Window() : ui::TWinControl(nullptr) { SetBounds(0, 0, 400, 300); }
  void SurfaceChanged(const ui::TRect& area) override { shown.push_back(area); }
  std::vector<ui::TRect> shown;
};

// A text drawn at a place, for building expected pictures.
struct Text {
  int x, y;
  std::string text;
};

class DrawTest : public ::testing::Test {
 protected:
  static constexpr int kLeft = 10, kTop = 20;

  DrawTest() {
    // Every character of this font is 6 pixels wide and its cell 13 rows high.
    ui::TFontEngine::MapFamily("MS Sans Serif", kFixedFont);
    window = std::make_unique<Window>();
    graph = new ctl::TVantrel(window.get());
    graph->SetName("Vantrel1");
    graph->SetParent(window.get());
    graph->SetLeft(kLeft);
    graph->SetTop(kTop);
  }
  ~DrawTest() override {
    window.reset();
    ui::TFontEngine::MapFamily("MS Sans Serif", "");
  }

  // Sets size, bevel and limits and draws once (through a setter that always draws).
  void Configure(int width, int height, ui::TPanelBevel bevel, int min, int max,
                 std::uint8_t between = 3) {
    graph->SetWidth(width);
    graph->SetHeight(height);
    graph->SetBevel(bevel);
    graph->SetValueMin(min);
    graph->SetValueMax(max);
    graph->SetBetweenSpace(between);
    Redraw();
  }
  void Redraw() { graph->SetColorText(graph->ColorText()); }

  // The graph's area of the parent's surface.
  ui::TSurface Shot() const { return Cut(window->Surface(), graph->BoundsRect()); }
  static ui::TSurface Cut(const ui::TSurface& s, const ui::TRect& r) {
    ui::TSurface out(static_cast<int>(r.Width()), static_cast<int>(r.Height()));
    for (int y = 0; y < out.Height(); ++y)
      for (int x = 0; x < out.Width(); ++x) out.Row(y)[x] = s.Pixel(r.Left + x, r.Top + y);
    return out;
  }

  // Background and bevel as they should be drawn: `inner` filled with `bg`, white elsewhere,
  // then the two edges (the top-right corner belongs to neither).
  static ui::TSurface Frame(int w, int h, ui::TPanelBevel bevel, std::uint32_t bg) {
    ui::TSurface s(w, h, kWhite);
    const int b = bevel == ui::bvNone ? 0 : 1;
    for (int y = b; y < h - b; ++y)
      for (int x = b; x < w - b; ++x) s.Row(y)[x] = bg;
    if (bevel == ui::bvNone) return s;
    const std::uint32_t light = Px(ui::clBtnHighlight), dark = Px(ui::clBtnShadow);
    const std::uint32_t top_left = bevel == ui::bvRaised ? light : dark;
    const std::uint32_t bottom_right = bevel == ui::bvRaised ? dark : light;
    for (int y = 1; y < h; ++y) s.Row(y)[0] = top_left;
    for (int x = 0; x < w - 1; ++x) s.Row(0)[x] = top_left;
    for (int x = 1; x < w; ++x) s.Row(h - 1)[x] = bottom_right;
    for (int y = 1; y < h; ++y) s.Row(y)[w - 1] = bottom_right;
    return s;
  }

  // `base` with texts drawn over it in `color` with a clear brush, in the test's font.
  static ui::TSurface WithTexts(ui::TSurface base, const std::vector<Text>& texts,
                                ui::TColor color) {
    ui::TSurfaceCanvas canvas(base);
    canvas.Brush().SetStyle(ui::bsClear);
    canvas.Font().SetColor(color);
    for (const Text& t : texts) canvas.TextOut(t.x, t.y, t.text);
    return base;
  }

  // A bitmap of w × h pixels whose pixel (x, y) is Pattern(x, y).
  static std::unique_ptr<ui::TBitmap> PatternBitmap(int w, int h, std::uint32_t seed) {
    ui::TSurface s(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s.Row(y)[x] = Pattern(x, y, seed);
    auto bitmap = std::make_unique<ui::TBitmap>();
    bitmap->SetPixels(s);
    return bitmap;
  }
  static std::uint32_t Pattern(int x, int y, std::uint32_t seed) {
    return (seed + static_cast<std::uint32_t>(x) * 0x1F3 + static_cast<std::uint32_t>(y) * 0x2B1D) &
           0xFFFFFF;
  }

  std::unique_ptr<Window> window;
  ctl::TVantrel* graph = nullptr;  // owned by the window
};

}  // namespace draw_test
