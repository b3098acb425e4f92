#include "TilePictures.h"

#include "ui/graphics/Canvas.h"
#include "ui/graphics/Color.h"

namespace {

std::unique_ptr<ui::TBitmap> NewBitmap(int width, int height, ui::TColor background) {
  auto bitmap = std::make_unique<ui::TBitmap>();
  bitmap->SetSize(width, height);
  ui::TCanvas& canvas = bitmap->Canvas();
  canvas.Brush().SetColor(background);
  canvas.FillRect(ui::TRect{0, 0, width, height});
  return bitmap;
}

// Two greys in squares of 16 pixels.
std::unique_ptr<ui::TBitmap> Checks() {
  auto bitmap = NewBitmap(32, 32, ui::RGB(246, 246, 246));
  ui::TCanvas& canvas = bitmap->Canvas();
  canvas.Brush().SetColor(ui::RGB(228, 228, 232));
  canvas.FillRect(ui::TRect{0, 0, 16, 16});
  canvas.FillRect(ui::TRect{16, 16, 32, 32});
  return bitmap;
}

// Rows of bricks 24 pixels long, every other row shifted by half a brick.
std::unique_ptr<ui::TBitmap> Bricks() {
  auto bitmap = NewBitmap(48, 24, ui::RGB(214, 210, 204));  // the mortar
  ui::TCanvas& canvas = bitmap->Canvas();
  canvas.Brush().SetColor(ui::RGB(246, 236, 226));
  for (int x = 0; x < 48; x += 24) canvas.FillRect(ui::TRect{x, 0, x + 23, 11});
  canvas.FillRect(ui::TRect{0, 12, 11, 23});
  canvas.FillRect(ui::TRect{12, 12, 35, 23});
  canvas.FillRect(ui::TRect{36, 12, 48, 23});
  return bitmap;
}

// Thin diagonal lines every 8 pixels.
std::unique_ptr<ui::TBitmap> Stripes() {
  auto bitmap = NewBitmap(24, 24, ui::RGB(240, 244, 248));
  ui::TCanvas& canvas = bitmap->Canvas();
  canvas.Pen().SetColor(ui::RGB(212, 222, 234));
  // Lines run off the tile and come back in at the other side: the pattern has no seam.
  for (int start = -24; start < 24; start += 8) {
    canvas.MoveTo(start, 24);
    canvas.LineTo(start + 24, 0);
  }
  return bitmap;
}

}  // namespace

std::vector<std::unique_ptr<ui::TBitmap>> MakeTilePictures() {
  std::vector<std::unique_ptr<ui::TBitmap>> pictures;
  pictures.push_back(Checks());
  pictures.push_back(Bricks());
  pictures.push_back(Stripes());
  return pictures;
}
