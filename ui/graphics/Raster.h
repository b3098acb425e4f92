/// @file
/// The raster layer: the few pixel operations that every drawing comes down to. The canvas hands
/// them boxes it has already translated, clipped and cut by the raster rules (a line without its
/// end point, a rectangle without its right column and bottom row), so each box lies inside the
/// target and nothing here works out geometry.
///
/// TSurfaceRaster writes into a surface; TSharedPixels (SharedPixels.h) into a bitmap's pixels,
/// copied first while others hold them; TPaintRecorder (PaintRecorder.h) records the opaque
/// paints of a picture to replay them into another raster.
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

/// The pixel that raster operation `mode` makes of the pen's pixel p and the target's pixel d
/// (both 0x00RRGGBB); of the result only the 24 colour bits are kept.
std::uint32_t RasterOp(TPenMode mode, std::uint32_t p, std::uint32_t d);
/// Whether a hatched brush sets the pixel (x, y) of its target; the 8 × 8 patterns are aligned to
/// the target, so neighbouring fills join seamlessly. Every pixel for bsSolid.
bool HatchSets(TBrushStyle style, std::int64_t x, std::int64_t y);
/// Sets the n pixels from `p` on (one row's run) to `v`.
void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t v);

/// Where a canvas's paints land: Width() × Height() pixels (0x00RRGGBB), in raster coordinates
/// with (0, 0) at the top left. Every box it is given lies inside it and is not empty (checked
/// only by VANTREL_ASSERT). A raster that needs memory for a paint (shared pixels to copy, room
/// in a recording) raises rtl::EOutOfMemory.
class TRaster {
 public:
  virtual ~TRaster() = default;

  /// The target's width in pixels.
  virtual int Width() const = 0;
  /// The target's height in rows.
  virtual int Height() const = 0;
  /// `box` (not empty) with `pixel` through `mode`; hatched styles set only their lines. bsClear
  /// and pmNop leave every pixel as it is.
  virtual void Fill(const TRect& box, std::uint32_t pixel, TPenMode mode, TBrushStyle style) = 0;
  /// Single pixels, each inside the target, with `pixel` through `mode`.
  virtual void Plot(std::span<const TPoint> points, std::uint32_t pixel, TPenMode mode) = 0;
  /// `box` from `source`: (x, y) takes the source's (x + dx, y + dy), which lies inside it. With
  /// `keyed`, source pixels of the value `key` are left out. The source is shared so that a
  /// recording may keep it; it may be the target's own surface.
  virtual void Copy(const TRect& box, const std::shared_ptr<const TSurface>& source, int dx, int dy,
                    bool keyed, std::uint32_t key) = 0;
  /// The pixels of `set` with its corner at `corner`, those inside `box` only, as `pixel`; the
  /// pixels between them stay. Shared like a copy's source (an owner-less pointer for sets that
  /// live as long as the process).
  virtual void Dots(const TRect& box, TPoint corner, const std::shared_ptr<const TPixelSet>& set,
                    std::uint32_t pixel) = 0;
  /// `box` from a recorded picture: (x, y) takes the picture's (x + dx, y + dy). The picture may
  /// be this raster itself.
  virtual void Replay(const TPaintRecorder& picture, const TRect& box, int dx, int dy) = 0;
  /// The pixel at (x, y), inside the target (0x00RRGGBB).
  virtual std::uint32_t Read(int x, int y) = 0;
};

/// The raster rules on a surface it does not own: every paint is written into the surface's
/// pixels at once, and nothing is kept. A surface must be set before the first paint, and must
/// outlive the paints.
class TSurfaceRaster final : public TRaster {
 public:
  /// Without a surface: set one (SetSurface) before anything else is asked.
  TSurfaceRaster() = default;
  /// Paints into `surface`.
  explicit TSurfaceRaster(TSurface& surface) : surface_(&surface) {}
  /// The surface the paints go into from now on; null for none.
  void SetSurface(TSurface* surface) { surface_ = surface; }
  /// The surface painted, or null.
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

  /// A solid fill in the copy mode, the most common paint (bars, edges, backgrounds): Fill with
  /// pmCopy and bsSolid, without a call through the raster interface.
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
  /// Copy from a source that is not shared: a surface keeps nothing, so the source needs no
  /// owner, only to outlive the call. It may be this surface itself.
  void CopyFrom(const TRect& box, const TSurface& source, int dx, int dy, bool keyed,
                std::uint32_t key);
  /// One of the copies of a band (CopyBand).
  struct TBandCopy {
    ///@{
    /// The target's columns, from `left` up to, not including, `right`.
    int left, right;
    ///@}
    /// What they are copied from: not this surface.
    const TSurface* source;
    ///@{
    /// The target's (x, y) takes the source's (x + dx, y + dy), which lies inside it.
    int dx, dy;
    ///@}
  };
  /// The most copies a recording's replay gathers into one band.
  static constexpr std::size_t kMaxBand = 32;
  /// Unkeyed copies side by side over the rows from `top` up to, not including, `bottom` (a row
  /// of tiles), each as for CopyFrom from a source other than this surface, later ones over
  /// earlier ones: written row after row across all of them, so that each row of the target is
  /// written in one pass.
  void CopyBand(int top, int bottom, std::span<const TBandCopy> copies);
  /// Dots of a set that is not shared, as CopyFrom is Copy's.
  void DotsOf(const TRect& box, TPoint corner, const TPixelSet& set, std::uint32_t pixel);

 private:
  bool Inside(const TRect& box) const {
    return box.Left >= 0 && box.Top >= 0 && box.Right <= surface_->Width() &&
           box.Bottom <= surface_->Height() && !box.IsEmpty();
  }
  TSurface* surface_ = nullptr;
};

}  // namespace ui
