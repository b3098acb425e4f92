// TBitmap: an off-screen picture of 32-bit pixels with its own canvas; reads and writes BMP.
//
// Its pixels are shared: a copy of the bitmap, or a recording that copies from it, shares them
// until either side changes them, and the side that changes them copies them first. A bitmap
// sized while it has no pixels records what is drawn on it (TPaintRecorder) until something
// needs its pixels, so that a picture composed and shown once takes no pixel memory and is
// written once, where it is shown.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ui/graphics/Canvas.h"
#include "ui/graphics/Graphic.h"
#include "ui/graphics/PaintRecorder.h"
#include "ui/graphics/Raster.h"
#include "ui/graphics/Surface.h"

namespace ui {

class TBitmap;

// The canvas of a bitmap: all of the bitmap, origin (0, 0).
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
  std::string_view ClassName() const override { return "TBitmapCanvas"; }
  inline void RequireTarget() override;

 protected:
  void Changed(const TRect& touched) override;

 private:
  // The target while the bitmap holds pixels.
  void RequirePixels();
  TBitmap& bitmap_;
};

class TBitmap final : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  std::string_view ClassName() const override { return "TBitmap"; }

  int Width() const override {
    return recorder_.Recording() ? recorder_.Width() : pixels_->Width();
  }
  int Height() const override {
    return recorder_.Recording() ? recorder_.Height() : pixels_->Height();
  }
  // True when either side is 0: there is nothing to draw.
  bool Empty() const override { return Width() == 0 || Height() == 0; }

  // A new size keeps the pixels that still fit, at the same places; pixels that the bitmap
  // gains are white. Negative sizes count as 0. Beyond the surface's limit, or when the memory
  // cannot be had, raises rtl::EOutOfMemory and leaves the bitmap as it was. Tells OnChange when
  // the size changed.
  void SetWidth(int value) { SetSize(value, Height()); }
  void SetHeight(int value) { SetSize(Width(), value); }
  void SetSize(int width, int height);

  // Drawing on it tells OnChange after every operation that wrote pixels.
  TCanvas& Canvas() { return canvas_; }
  // The pixels (0x00RRGGBB, top row first); a recorded picture is written out first, which
  // raises rtl::EOutOfMemory, nothing changed, when its memory cannot be had.
  const TSurface& Surface();
  // The pixels as they are now, without changing the bitmap: shared with it until it changes.
  std::shared_ptr<const TSurface> Snapshot() const;
  // Whether the bitmap is recording what is drawn on it instead of holding pixels.
  bool Recording() const { return recorder_.Recording(); }
  // Replaces size and pixels at once and tells OnChange; rtl::EOutOfMemory leaves it as it was.
  void SetPixels(const TSurface& pixels);

  // Shares the pixels and takes the transparency of another bitmap; nil empties this one.
  // Other sources raise EConvertError.
  void Assign(const TPersistent* src) override;
  std::unique_ptr<TGraphic> Clone() const override;

  // A BMP file (see Bmp.h); no data at all stands for an empty bitmap, both ways. A bitmap
  // saved while its pixels are still the ones it loaded gives back the very file it loaded
  // (its depth, palette and header kept); once changed it is written as a 24-bit BMP. Bad data
  // or memory that cannot be had leave the bitmap as it was.
  void LoadFromData(std::span<const std::uint8_t> data) override;
  std::vector<std::uint8_t> SaveToData() const override;

 protected:
  // An opaque copy. When Transparent is set, pixels of the colour of the bottom-left pixel are
  // left out and the target shows through.
  void DrawOn(TRaster& target, const TRect& box, int dx, int dy) const override;

 private:
  friend class TBitmapCanvas;
  // What its canvas draws on when it is not recording: its pixels, copied first when they are
  // shared.
  TSurfaceRaster& Pixels();
  // Its pixels to write: copied first when they are shared.
  TSurface& Own();
  // Pixels changed through any path: the loaded file no longer describes them.
  void Modified() {
    loaded_file_.clear();
    Changed();
  }
  // Whether Modified has anything to do.
  bool Listened() const { return !loaded_file_.empty() || OnChange; }
  // Takes `pixels` as its own, with nothing recorded and no loaded file.
  void Adopt(std::shared_ptr<const TSurface> pixels) noexcept;

  // Never null; empty while recording. Const as shared: written only through Own.
  std::shared_ptr<const TSurface> pixels_;
  TPaintRecorder recorder_;
  TSurfaceRaster raster_;
  std::vector<std::uint8_t> loaded_file_;  // empty unless the pixels are those of a loaded file
  // Held in place, not on the heap: a graph makes a bitmap on every drawing.
  TBitmapCanvas canvas_{*this};
};

void TBitmapCanvas::RequireTarget() {
  TPaintRecorder& recorder = bitmap_.recorder_;
  if (recorder.Recording())
    SetTarget(&recorder, TPoint{}, TRect{0, 0, recorder.Width(), recorder.Height()},
              bitmap_.Listened());
  else
    RequirePixels();
}

}  // namespace ui
