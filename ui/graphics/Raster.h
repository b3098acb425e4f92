// The raster layer: the few pixel operations that every drawing comes down to. The canvas hands
// them boxes it has already translated, clipped and cut by the raster rules (a line without its
// end point, a rectangle without its right column and bottom row), so each box lies inside the
// target and nothing here works out geometry.
//
// TSurfaceRaster writes into a surface; TSharedPixels (SharedPixels.h) into a bitmap's pixels,
// copied first while others hold them; TPaintRecorder (PaintRecorder.h) records the opaque paints
// of a picture to replay them into another raster.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "ui/graphics/GraphicsObjects.h"
#include "ui/graphics/PixelSet.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

namespace ui {

class TPaintRecorder;

// The sixteen raster operations between the pen colour p and the pixel d (24 bits kept).
std::uint32_t RasterOp(TPenMode mode, std::uint32_t p, std::uint32_t d);
// Whether a hatched brush sets the pixel (x, y) of its target; the 8 × 8 patterns are aligned to
// the target, so neighbouring fills join seamlessly. Every pixel for bsSolid.
bool HatchSets(TBrushStyle style, std::int64_t x, std::int64_t y);
// n pixels of one value.
void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t v);

class TRaster {
 public:
  virtual ~TRaster() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // `box` (not empty) with `pixel` through `mode`; hatched styles set only their lines.
  virtual void Fill(const TRect& box, std::uint32_t pixel, TPenMode mode, TBrushStyle style) = 0;
  // Single pixels, each inside the target, with `pixel` through `mode`.
  virtual void Plot(std::span<const TPoint> points, std::uint32_t pixel, TPenMode mode) = 0;
  // `box` from `source`: (x, y) takes the source's (x + dx, y + dy), which lies inside it. With
  // `keyed`, source pixels of the value `key` are left out. The source is shared so that a
  // recording may keep it; it may be the target's own surface.
  virtual void Copy(const TRect& box, const std::shared_ptr<const TSurface>& source, int dx, int dy,
                    bool keyed, std::uint32_t key) = 0;
  // The pixels of `set` with its corner at `corner`, those inside `box` only, as `pixel`; the
  // pixels between them stay. Shared like a copy's source (an owner-less pointer for sets that
  // live as long as the process).
  virtual void Dots(const TRect& box, TPoint corner, const std::shared_ptr<const TPixelSet>& set,
                    std::uint32_t pixel) = 0;
  // `box` from a recorded picture: (x, y) takes the picture's (x + dx, y + dy). The picture may be
  // this raster itself.
  virtual void Replay(const TPaintRecorder& picture, const TRect& box, int dx, int dy) = 0;
  // The pixel at (x, y), inside the target.
  virtual std::uint32_t Read(int x, int y) = 0;
};

// The raster rules on a surface.
class TSurfaceRaster final : public TRaster {
 public:
  TSurfaceRaster() = default;
  explicit TSurfaceRaster(TSurface& surface) : surface_(&surface) {}
  void SetSurface(TSurface* surface) { surface_ = surface; }
  TSurface* Surface() const { return surface_; }

  int Width() const override { return surface_->Width(); }
  int Height() const override { return surface_->Height(); }
  void Fill(const TRect& box, std::uint32_t pixel, TPenMode mode, TBrushStyle style) override;
  void Plot(std::span<const TPoint> points, std::uint32_t pixel, TPenMode mode) override;
  void Copy(const TRect& box, const std::shared_ptr<const TSurface>& source, int dx, int dy,
            bool keyed, std::uint32_t key) override;
  void Dots(const TRect& box, TPoint corner, const std::shared_ptr<const TPixelSet>& set,
            std::uint32_t pixel) override;
  void Replay(const TPaintRecorder& picture, const TRect& box, int dx, int dy) override;
  std::uint32_t Read(int x, int y) override;

  // A solid fill in the copy mode, the most common paint (bars, edges, backgrounds).
  void PaintSolid(const TRect& box, std::uint32_t pixel) {
    VANTREL_ASSERT(Inside(box));
    const auto stride = static_cast<std::size_t>(surface_->Stride());
    std::uint32_t* p = surface_->Row(box.Top) + box.Left;
    const auto n = static_cast<std::size_t>(box.Right - box.Left);
    if (n == 1) {
      // A bar: one pixel per row, four rows per step, the last four rows last (they may overlap
      // the step before), so that no loop of single rows mispredicts its end on every bar.
      const auto rows = static_cast<std::size_t>(box.Bottom - box.Top);
      if (rows < 4) {
        for (std::uint32_t* end = p + rows * stride; p != end; p += stride) *p = pixel;
        return;
      }
      std::uint32_t* const last = p + (rows - 4) * stride;
      for (; p < last; p += 4 * stride) p[0] = p[stride] = p[2 * stride] = p[3 * stride] = pixel;
      last[0] = last[stride] = last[2 * stride] = last[3 * stride] = pixel;
    } else if (n == stride) {  // whole rows are one block
      FillPixels(p, n * static_cast<std::size_t>(box.Bottom - box.Top), pixel);
    } else {
      for (int y = box.Top; y < box.Bottom; ++y, p += stride) FillPixels(p, n, pixel);
    }
  }
  // Copy and Dots of what is not shared: a surface keeps nothing.
  void CopyFrom(const TRect& box, const TSurface& source, int dx, int dy, bool keyed,
                std::uint32_t key);
  // Unkeyed copies side by side over the rows from `top` to `bottom` (a row of tiles), each as
  // for CopyFrom from a source other than this surface, later ones over earlier ones: written row
  // after row across all of them, so that each row of the target is written in one pass.
  struct TBandCopy {
    int left, right;
    const TSurface* source;
    int dx, dy;
  };
  static constexpr std::size_t kMaxBand = 32;
  void CopyBand(int top, int bottom, std::span<const TBandCopy> copies);
  void DotsOf(const TRect& box, TPoint corner, const TPixelSet& set, std::uint32_t pixel);

 private:
  bool Inside(const TRect& box) const {
    return box.Left >= 0 && box.Top >= 0 && box.Right <= surface_->Width() &&
           box.Bottom <= surface_->Height() && !box.IsEmpty();
  }
  TSurface* surface_ = nullptr;
};

}  // namespace ui
