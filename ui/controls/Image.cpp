/*
 * Shows an owned picture and requests a repaint when the picture or its placement changes.
 */
#include "ui/controls/Image.h"

namespace ui {

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
  picture_->OnChange = [this](TObject*) { Invalidate(); };
  SetBounds(0, 0, 105, 105);
}

TImage::~TImage() {
  // Freed while the control is still whole, because the picture's OnChange captures this.
  picture_.reset();
}

void TImage::SetPicture(const TPersistent* value) {
  picture_->Assign(value);
  Invalidate();
}

void TImage::SetCenter(bool value) {
  if (center_ == value) return;
  center_ = value;
  Invalidate();
}

void TImage::Paint() {
  const TGraphic* graphic = picture_->Graphic();
  if (graphic == nullptr) return;
  int x = 0, y = 0;
  if (center_) {
    // A picture 32 wide in 105 starts at 52 - 16 = 36; one 200 wide starts at -48.
    x = Width() / 2 - graphic->Width() / 2;
    y = Height() / 2 - graphic->Height() / 2;
  }
  Canvas().Draw(x, y, graphic);
}

}  // namespace ui
