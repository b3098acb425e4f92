#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "ui/graphics/Raster.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

namespace ui {

/// A bitmap's pixels as a raster, shared with the bitmap's copies and with the recordings that
/// copy from them. A paint that writes them makes them its own first: while anyone else holds
/// them it writes into a copy, so that the others keep what they saw. While they are the pixels
/// of a file just as it was read, that file is kept with them, so that saving gives back the very
/// file; the first write drops it.
///
/// A paint may so need a copy of all the pixels: it raises rtl::EOutOfMemory, before anything
/// is written, when that copy cannot be had.
class TSharedPixels final : public TRaster {
 public:
  /// No pixels: 0 × 0, and nothing allocated.
  TSharedPixels() noexcept;
  /// `pixels` as its own, read from `file` (empty: from no file). Raises rtl::EOutOfMemory.
  explicit TSharedPixels(TSurface&& pixels, std::vector<std::uint8_t> file = {});
  /// Pixels that others hold too (never null): read here, copied before they are written.
  explicit TSharedPixels(std::shared_ptr<const TSurface> pixels) noexcept;
  /// Shares the pixels (and the file): no pixel is copied until one side writes.
  TSharedPixels(const TSharedPixels&) = default;
  /// Shares the other's pixels (and file), letting go of its own.
  TSharedPixels& operator=(const TSharedPixels&) = default;
  /// Takes the pixels over; the moved-from side is left without pixels.
  TSharedPixels(TSharedPixels&& other) noexcept;
  /// The same, letting go of its own pixels.
  TSharedPixels& operator=(TSharedPixels&& other) noexcept;
  ~TSharedPixels() override;

  int Width() const override { return shared_->Width(); }
  int Height() const override { return shared_->Height(); }
  /// The pixels to read; valid until the next write or new size, which may replace them.
  const TSurface& Surface() const { return *shared_; }
  /// The pixels for a copy or a recording to hold; never null.
  const std::shared_ptr<const TSurface>& Shared() const { return shared_; }
  /// The file the pixels were read from while they are unchanged; empty otherwise.
  std::span<const std::uint8_t> File() const { return file_; }

  /// A new size (negative sides count as 0) that keeps the pixels that still fit at their
  /// places; the pixels gained are white, and they are no longer those of a file. Raises
  /// rtl::EOutOfMemory, nothing changed, when the memory cannot be had.
  void Resize(int width, int height);
  /// The pixels to write: copied first while others hold them, and no longer those of a file.
  /// Raises rtl::EOutOfMemory, nothing changed, when the copy cannot be had.
  TSurface& Writable();

  void Fill(const TRect& box, std::uint32_t pixel, TPenMode mode, TBrushStyle style) override;
  void Plot(std::span<const TPoint> points, std::uint32_t pixel, TPenMode mode) override;
  void Copy(const TRect& box, const std::shared_ptr<const TSurface>& source, int dx, int dy,
            bool keyed, std::uint32_t key) override;
  void Dots(const TRect& box, TPoint corner, const std::shared_ptr<const TPixelSet>& set,
            std::uint32_t pixel) override;
  void Replay(const TPaintRecorder& picture, const TRect& box, int dx, int dy) override;
  std::uint32_t Read(int x, int y) override { return shared_->Pixel(x, y); }

 private:
  std::shared_ptr<const TSurface> shared_;
  /// The same surface where it was made here, to be written while nobody else holds it; null for
  /// pixels taken from others, which are never written.
  TSurface* own_ = nullptr;
  std::vector<std::uint8_t> file_;
};

}  // namespace ui
