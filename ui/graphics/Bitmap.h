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
#include "ui/graphics/SharedPixels.h"
#include "ui/graphics/Surface.h"

namespace ui {

/// The canvas of a bitmap: all of its picture, origin (0, 0); on the recording while the bitmap
/// composes, on its pixels otherwise. Tells the bitmap's OnChange after every operation that
/// touched the picture.
class TBitmapCanvas final : public TCanvas {
 public:
  /// The canvas of `bitmap`, whose picture is `recording` while it composes and `pixels`
  /// otherwise; all three outlive the canvas (the bitmap holds it).
  TBitmapCanvas(TGraphic& bitmap, TPaintRecorder& recording, TSharedPixels& pixels)
      : bitmap_(bitmap), recording_(recording), pixels_(pixels) {}
  std::string_view ClassName() const override { return "TBitmapCanvas"; }
  /// Targets the recording or the pixels, whichever is the picture now; the changes are
  /// listened to only while the bitmap has an OnChange.
  void RequireTarget() override;

 protected:
  /// Tells the bitmap's OnChange.
  void Changed(const TRect& touched) override;

 private:
  TGraphic& bitmap_;
  TPaintRecorder& recording_;
  TSharedPixels& pixels_;
};

/// An off-screen picture of 32-bit pixels with its own canvas; reads and writes BMP.
///
/// Its picture is in one of two states. Mostly it is pixels (TSharedPixels), shared with the
/// bitmap's copies and with recordings that copy from it until one side writes them. A picture
/// that is composed to be shown asks for the other state with Compose: it is then kept as what
/// is drawn on it (TPaintRecorder), takes no pixel memory, and is written once, where it is
/// shown; whatever needs its pixels finishes it into pixels first.
class TBitmap final : public TGraphic {
 public:
  /// An empty bitmap (0 × 0), not composing.
  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  std::string_view ClassName() const override { return "TBitmap"; }

  int Width() const override { return Composing() ? recording_.Width() : pixels_.Width(); }
  int Height() const override { return Composing() ? recording_.Height() : pixels_.Height(); }
  /// True when either side is 0: there is nothing to draw.
  bool Empty() const override { return Width() == 0 || Height() == 0; }

  /// A new size keeps the picture that still fits, at the same places; what the bitmap gains is
  /// white. Negative sizes count as 0. Beyond the surface's limit, or when the memory cannot be
  /// had, raises rtl::EOutOfMemory and leaves the bitmap as it was. Tells OnChange when the size
  /// changed.
  void SetWidth(int value) { SetSize(value, Height()); }
  /// The height as SetWidth sets the width.
  void SetHeight(int value) { SetSize(Width(), value); }
  /// Both sides at once, as for SetWidth; a composed picture stays composed.
  void SetSize(int width, int height);
  /// A new picture of this size, all white, composed: kept as what is drawn on it until
  /// something needs its pixels, and replayed wherever it is drawn. For a picture composed and
  /// shown at once, such as a control's drawing. Sizes as for SetSize; tells OnChange.
  void Compose(int width, int height);
  /// From Compose until the picture is finished into pixels.
  bool Composing() const { return recording_.Recording(); }

  /// Drawing on it tells OnChange after every operation that wrote pixels.
  TCanvas& Canvas() { return canvas_; }
  /// The pixels (0x00RRGGBB, top row first); a composed picture is finished first, which raises
  /// rtl::EOutOfMemory, nothing changed, when its memory cannot be had. Valid until the bitmap
  /// next changes.
  const TSurface& Surface();
  /// The pixels as they are now, without changing the bitmap: shared with it until it changes.
  /// A composed picture is replayed into new pixels, which raises rtl::EOutOfMemory when they
  /// cannot be had.
  std::shared_ptr<const TSurface> Snapshot() const;
  /// Replaces size and pixels at once and tells OnChange; rtl::EOutOfMemory leaves it as it was.
  void SetPixels(const TSurface& pixels);

  /// Shares the pixels and takes the transparency of another bitmap; nil empties this one.
  /// Other sources raise EConvertError.
  void Assign(const TPersistent* src) override;
  /// A new bitmap with this one's picture and transparency, as Assign takes them.
  std::unique_ptr<TGraphic> Clone() const override;

  /// A BMP file (see Bmp.h); no data at all stands for an empty bitmap, both ways. A bitmap
  /// saved while its pixels are still the ones it loaded gives back the very file it loaded
  /// (its depth, palette and header kept); once changed it is written as a 24-bit BMP. Bad data
  /// or memory that cannot be had leave the bitmap as it was.
  void LoadFromData(std::span<const std::uint8_t> data) override;
  /// The BMP file LoadFromData reads back (see there); nothing for an empty bitmap.
  std::vector<std::uint8_t> SaveToData() const override;

 protected:
  /// An opaque copy. When Transparent is set, pixels of the colour of the bottom-left pixel are
  /// left out and the target shows through.
  void DrawOn(TRaster& target, const TRect& box, int dx, int dy) const override;

 private:
  /// Takes `pixels` as the picture, ending a composition. Tells nobody.
  void Adopt(TSharedPixels&& pixels) noexcept;

  TSharedPixels pixels_;      ///< the picture unless composing; none while composing
  TPaintRecorder recording_;  ///< the picture while composing, finished into pixels_
  /// Held in place, not on the heap: a graph makes a bitmap on every drawing.
  TBitmapCanvas canvas_{*this, recording_, pixels_};
};

}  // namespace ui
