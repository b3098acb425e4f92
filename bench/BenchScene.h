// The graph picture the benchmarks compose, and its composition with our class library.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ctl/TileImage.h"
#include "ui/controls/Control.h"
#include "ui/controls/GraphicControl.h"
#include "ui/graphics/Bitmap.h"
#include "ui/graphics/Canvas.h"

namespace bench {

inline constexpr int kZeroLine = 32;  // a bevelled 65-pixel graph from -100 to 100
inline constexpr int kLineRow = 19;   // the reference line at value 40
inline constexpr int kTileLeft = 0, kTileTop = 0;
inline constexpr char kCaption[] = "-42";

// A graph of the given size on a form, at (8, 24) as in the demonstration, with one bar per
// sample; rows[i] is the row the bar of sample i reaches.
struct Scene {
  int width = 0, height = 0, bars = 0;
  int left = 8, top = 24;
  std::vector<int> rows;
  int FormWidth() const { return width + 2 * left; }
  int FormHeight() const { return height + top + 8; }
  std::string Name() const {
    return std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(bars) +
           " bars";
  }
};

inline Scene MakeScene(int width, int height, int bars) {
  Scene s;
  s.width = width;
  s.height = height;
  s.bars = bars;
  const double scale = (height - 2.0 - 1) / 200.0;  // the layout's pixels per value unit
  for (int i = 0; i < bars; ++i) {
    const double v = std::round(std::sin(i * 0.1) * 100);
    s.rows.push_back(v == 0 ? kZeroLine : static_cast<int>(std::nearbyint(scale * (100 - v))));
  }
  return s;
}
inline Scene Small() {
  return MakeScene(169, 65, 55);
}
inline Scene Wide() {
  return MakeScene(3000, 65, 1000);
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

  void Compose() {
    const int w = scene.width, h = scene.height;
    auto bitmap = std::make_unique<ui::TBitmap>();
    bitmap->SetWidth(w);
    bitmap->SetHeight(h);
    ui::TCanvas& c = bitmap->Canvas();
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
      const int r = scene.rows[i];
      if (r != kZeroLine) {
        c.MoveTo(x, kZeroLine);
        c.LineTo(x, r);
      } else {
        c.SetPixels(x, kZeroLine, ui::clRed);
      }
    }
    c.Pen().SetColor(ui::clBlack);
    c.MoveTo(0, kLineRow);
    c.LineTo(w, kLineRow);

    ui::TCanvas& out = graph.Canvas();
    out.Draw(0, 0, bitmap.get());
    out.Font().SetColor(ui::clWindowText);
    out.Brush().SetStyle(ui::bsClear);
    out.TextOut(w / 2 - out.TextWidth(kCaption) / 2, 1, kCaption);
  }

  Scene scene;
  ui::TWinControl form;
  ctl::TTileImage tiles;
  ui::TGraphicControl graph;
};

}  // namespace bench
