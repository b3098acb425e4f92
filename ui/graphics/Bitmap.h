// TBitmap: an off-screen picture of 32-bit pixels with its own canvas; reads and writes BMP.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "ui/graphics/Canvas.h"
#include "ui/graphics/Graphic.h"
#include "ui/graphics/Surface.h"

namespace ui {

// Largest bitmap accepted, by side and by memory: larger sizes are refused before anything is
// allocated, so that a bad file or a wild size cannot exhaust memory.
inline constexpr std::int64_t kMaxBitmapSide = 16384;
inline constexpr std::int64_t kMaxBitmapBytes = std::int64_t{256} << 20;
constexpr bool BitmapSizeAllowed(std::int64_t width, std::int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         width * height * 4 <= kMaxBitmapBytes;
}

class TBitmap;

// The canvas of a bitmap: the bitmap's pixels, origin (0, 0), clipped to the whole bitmap.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap& bitmap);
  std::string_view ClassName() const override { return "TBitmapCanvas"; }
  void RequireTarget() override;

 protected:
  void Changed(const TRect& touched) override;

 private:
  TBitmap& bitmap_;
};

class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  std::string_view ClassName() const override { return "TBitmap"; }

  int Width() const override { return pixels_.Width(); }
  int Height() const override { return pixels_.Height(); }
  // True when either side is 0: there is nothing to draw.
  bool Empty() const override { return pixels_.Width() == 0 || pixels_.Height() == 0; }

  // A new size keeps the pixels that still fit, at the same places; pixels that the bitmap
  // gains are white. Negative sizes count as 0; sizes beyond kMaxBitmapSide or kMaxBitmapBytes
  // raise EInvalidGraphic and leave the bitmap as it was. Tells OnChange when the size changed.
  void SetWidth(int value) { SetSize(value, Height()); }
  void SetHeight(int value) { SetSize(Width(), value); }
  void SetSize(int width, int height);

  // Drawing on it tells OnChange after every operation that wrote pixels.
  TCanvas& Canvas() { return canvas_; }
  // The pixels (0x00RRGGBB, top row first), for reading.
  const TSurface& Surface() const { return pixels_; }
  // Replaces size and pixels at once (subject to the same size limit) and tells OnChange.
  void SetPixels(const TSurface& pixels);

  // Copies the pixels, the size and the transparency of another bitmap; nil empties this one.
  // Other sources raise EConvertError.
  void Assign(const TPersistent* src) override;
  std::unique_ptr<TGraphic> Clone() const override;

  // A BMP file (see Bmp.h); no data at all stands for an empty bitmap, both ways. A bitmap
  // saved while its pixels are still the ones it loaded gives back the very file it loaded
  // (its depth, palette and header kept); once changed it is written as a 24-bit BMP.
  void LoadFromData(std::span<const std::uint8_t> data) override;
  std::vector<std::uint8_t> SaveToData() const override;

 protected:
  // An opaque copy, row by row. When Transparent is set, pixels of the colour of the bottom-left
  // pixel are left out and the target shows through.
  TRect DrawOn(TCanvas& canvas, int x, int y) const override;

 private:
  friend class TBitmapCanvas;
  friend class TCanvas;
  // Pixels changed through any path: the loaded file no longer describes them.
  void Modified() {
    loaded_file_.clear();
    Changed();
  }

  TSurface pixels_;
  std::vector<std::uint8_t> loaded_file_;  // empty unless the pixels are those of a loaded file
  // Held in place, not on the heap: a graph makes a bitmap on every drawing.
  TBitmapCanvas canvas_{*this};
};

}  // namespace ui
