#include "ctl/TileImage.h"

#include <algorithm>
#include <cstdint>

namespace ctl {

namespace {

// The first offset of a grid that starts at `start` and steps by `step` (> 0) whose tile
// reaches row or column 0 (start + k * step + step >= 0, k >= 0). Jumping there directly gives
// the same tiles as stepping from the start, at a cost that does not grow with the distance.
std::int64_t FirstReaching(std::int64_t start, std::int64_t step) {
  if (start + step >= 0) return start;
  const std::int64_t k = (-step - start + step - 1) / step;  // ceil((-step - start) / step)
  return start + k * step;
}

}  // namespace

TTileImage::TTileImage(ui::TComponent* owner) : ui::TPaintBox(owner) {
  tile_image_ = false;
  picture_ = std::make_unique<ui::TPicture>();
  picture_->OnChange = [this](ui::TObject* sender) { PictureChanged(sender); };
  SetHeight(105);
  SetWidth(105);
}

TTileImage::~TTileImage() {
  picture_.reset();
}

void TTileImage::SetPicture(const ui::TPersistent* value) {
  picture_->Assign(value);
  Invalidate();
}

void TTileImage::SetTileImage(bool value) {
  if (tile_image_ == value) return;
  tile_image_ = value;
  Invalidate();
}

void TTileImage::PictureChanged(ui::TObject* /*sender*/) {
  if (!drawing_) Invalidate();
}

void TTileImage::Paint() {
  ui::TCanvas& canvas = Canvas();
  if (ComponentState().Contains(ui::csDesigning)) {
    canvas.Pen().SetStyle(ui::psDash);
    canvas.Brush().SetStyle(ui::bsClear);
    canvas.Rectangle(0, 0, Width(), Height());
  }

  struct Restore {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } restore{drawing_, drawing_};
  drawing_ = true;

  const ui::TGraphic* graphic = picture_->Graphic();
  if (graphic == nullptr) return;
  if (!tile_image_) {
    canvas.Draw(0, 0, graphic);
    return;
  }
  const std::int64_t pw = picture_->Width(), ph = picture_->Height();
  const std::int64_t w = Width(), h = Height();
  if (pw <= 0 || ph <= 0 || w <= 0 || h <= 0) return;  // a step of 0 would never end
  // Only tiles inside the clip can show: start at the first one that reaches it and stop at
  // its far edge. The tiles drawn lie where the full grid from (0, 0) puts them.
  canvas.RequireTarget();
  const ui::TRect clip = canvas.ClipRect();
  const std::int64_t bottom = std::min<std::int64_t>(h, clip.Bottom);
  const std::int64_t right = std::min<std::int64_t>(w, clip.Right);
  const std::int64_t top = clip.Top > 0 ? clip.Top / ph * ph : 0;
  const std::int64_t left = clip.Left > 0 ? clip.Left / pw * pw : 0;
  for (std::int64_t y = top; y < bottom; y += ph)
    for (std::int64_t x = left; x < right; x += pw)
      canvas.Draw(static_cast<int>(x), static_cast<int>(y), graphic);
}

void TTileImage::PaintTiles(ui::TCanvas& target, int left, int top, int width, int height) {
  const ui::TGraphic* graphic = picture_->Graphic();
  const std::int64_t pw = picture_->Width(), ph = picture_->Height();
  if (graphic == nullptr || pw <= 0 || ph <= 0) return;  // a step of 0 would never end
  // 64 bits: the difference of two positions near the 32-bit limits must not wrap. Every
  // drawn offset lies in [-step, size), so it fits the canvas's 32-bit coordinates.
  const std::int64_t y0 = FirstReaching(std::int64_t{Top()} - top, ph);
  const std::int64_t x0 = FirstReaching(std::int64_t{Left()} - left, pw);
  for (std::int64_t y = y0; y < height; y += ph)
    for (std::int64_t x = x0; x < width; x += pw)
      target.Draw(static_cast<int>(x), static_cast<int>(y), graphic);
}

}  // namespace ctl
