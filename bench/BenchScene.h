// The graph picture the benchmarks compose, and its composition with our class library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ctl/TileImage.h"
#include "ui/controls/Control.h"
#include "ui/controls/GraphicControl.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Canvas.h"

namespace bench {

inline constexpr int kTileLeft = 0, kTileTop = 0;
// Frames of samples prepared ahead; each composition takes the next, so the bars and the caption
// change on every one, as they do when the feed adds a sample.
inline constexpr int kFrames = 64;

// A bevelled graph from -100 to 100 of the given size on a form, at (8, 24) as in the
// demonstration, with one bar every third column (at most the store's 1000). Frame f shows the
// sine samples f .. f + bars - 1; rows[f][i] is the row the bar of sample i reaches.
struct Scene {
  std::string name;
  int width = 0, height = 0, bars = 0;
  int left = 8, top = 24;
  int zero_line = 0, line_row = 0;
  std::vector<std::vector<int>> rows;
  std::vector<std::string> captions;  // the newest value of each frame, as the caption shows it
  int FormWidth() const { return width + 2 * left; }
  int FormHeight() const { return height + top + 8; }
  std::string Label() const {
    return std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(bars) +
           " bars";
  }
};

inline Scene MakeScene(const char* name, int width, int height) {
  Scene s;
  s.name = name;
  s.width = width;
  s.height = height;
  s.bars = std::min(1000, (width - 2) / 3);
  const double scale = (height - 3.0) / 200.0;  // the layout's rows per value unit
  s.zero_line = static_cast<int>(std::nearbyint(scale * 100));
  s.line_row = static_cast<int>(std::nearbyint(scale * 60));  // the reference line at 40
  for (int f = 0; f < kFrames; ++f) {
    std::vector<int> rows;
    double newest = 0;
    for (int i = 0; i < s.bars; ++i) {
      newest = std::round(std::sin((f + i) * 0.1) * 100);
      rows.push_back(newest == 0 ? s.zero_line
                                 : static_cast<int>(std::nearbyint(scale * (100 - newest))));
    }
    s.rows.push_back(std::move(rows));
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", newest / 100);
    s.captions.emplace_back(text);
  }
  return s;
}
inline std::vector<Scene> Scenes() {
  return {MakeScene("169x65", 169, 65), MakeScene("3000x65", 3000, 65),
          MakeScene("1000x200", 1000, 200), MakeScene("3000x1000", 3000, 1000)};
}

// The 100 × 100 tile: a few colour bands and a diagonal, so copies are not trivially uniform.
inline std::uint32_t TilePixel(int x, int y) {
  if (x == y) return 0x000080;
  return ((x / 10 + y / 25) % 2 == 0) ? 0xC0C0C0 : 0xA0B0C0;
}

// The form, the tile control and the graph control of our class library.
struct OurWorld {
  explicit OurWorld(const Scene& s) : scene(s), form(nullptr), tiles(nullptr), graph(nullptr) {
    form.SetBounds(0, 0, s.FormWidth(), s.FormHeight());
    tiles.SetParent(&form);
    tiles.SetBounds(kTileLeft, kTileTop, s.FormWidth(), 20);
    ui::TBitmap picture;
    picture.SetWidth(100);
    picture.SetHeight(100);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        picture.Canvas().SetPixels(x, y, ui::PixelToColor(TilePixel(x, y)));
    tiles.SetPicture(&picture);
    graph.SetParent(&form);
    graph.SetBounds(s.left, s.top, s.width, s.height);
  }
  ~OurWorld() {
    graph.SetParent(nullptr);
    tiles.SetParent(nullptr);
  }

  // One drawing of frame f: a new off-screen bitmap, the tile background, the bevel (two
  // MoveTo/LineTo pairs), one bar per sample, the reference line, the copy onto the form's
  // surface and the caption drawn there with a clear brush.
  void Compose(int f) {
    const int w = scene.width, h = scene.height, zero = scene.zero_line;
    const std::vector<int>& rows = scene.rows[static_cast<std::size_t>(f % kFrames)];
    // A local, as the graph's drawing has it.
    ui::TBitmap bitmap;
    bitmap.Compose(w, h);
    ui::TCanvas& c = bitmap.Canvas();
    c.Font().SetColor(ui::clWindowText);
    c.Brush().SetColor(ui::clBtnFace);
    tiles.PaintTiles(c, scene.left, scene.top, w, h);
    c.Brush().SetStyle(ui::bsClear);
    c.Pen().SetStyle(ui::psSolid);
    c.Pen().SetColor(ui::clBtnHighlight);
    c.MoveTo(0, h - 1);
    c.LineTo(0, 0);
    c.LineTo(w - 1, 0);
    c.Pen().SetColor(ui::clBtnShadow);
    c.MoveTo(1, h - 1);
    c.LineTo(w - 1, h - 1);
    c.LineTo(w - 1, 0);
    c.Pen().SetColor(ui::clRed);
    int x = 1;
    for (int i = 0; i < scene.bars; ++i, x += 3) {
      const int r = rows[static_cast<std::size_t>(i)];
      if (r != zero) {
        c.MoveTo(x, zero);
        c.LineTo(x, r);
      } else {
        c.SetPixels(x, zero, ui::clRed);
      }
    }
    c.Pen().SetColor(ui::clBlack);
    c.MoveTo(0, scene.line_row);
    c.LineTo(w, scene.line_row);

    ui::TCanvas& out = graph.Canvas();
    out.Draw(0, 0, &bitmap);
    out.Font().SetColor(ui::clWindowText);
    out.Brush().SetStyle(ui::bsClear);
    const std::string& caption = scene.captions[static_cast<std::size_t>(f % kFrames)];
    out.TextOut(w / 2 - out.TextWidth(caption) / 2, 1, caption);
  }

  Scene scene;
  ui::TWinControl form;
  ctl::TTileImage tiles;
  ui::TGraphicControl graph;
};

}  // namespace bench
