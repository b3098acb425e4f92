#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "ui/core/Object.h"
#include "ui/graphics/GraphicsObjects.h"
#include "ui/graphics/Raster.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

namespace ui {

class TGraphic;
class TFontFace;

/// Drawing with pen, brush and font onto a raster (Raster.h), through an origin and a clip
/// rectangle, by the classic raster rules: a line stops before its end point, filled rectangles
/// exclude their right column and bottom row. Every primitive translates, clips and returns early
/// here, then hands the raster finished boxes.
///
/// Pens of width 1 draw their style's pattern, restarted at every line: psDash 18 on, 6 off;
/// psDot 3 on, 3 off; psDashDot 9, 6, 3, 6; psDashDotDot 9, 3, 3, 3, 3, 3. The gaps take the
/// brush colour while the brush is bsSolid and stay untouched otherwise. Wider pens draw solid,
/// as a band of Width pixels across the one-pixel path. The pen mode (a raster operation between
/// pen colour and pixel) applies to lines and to the outline and inside of Rectangle; FillRect,
/// SetPixels, Draw and text copy. Hatched brushes set their lines on an 8 × 8 grid aligned to the
/// raster and leave the pixels between them.
///
/// Texts are UTF-8 (rtl/Utf8.h): each character draws its glyph, and a character the face lacks
/// draws the face's missing glyph. The text operations raise rtl::EFontError when no face at all
/// can be opened for the font (TFontEngine::Face).
///
/// Coordinates are the canvas's own, 32-bit; whatever falls outside the clip is not drawn. Each
/// operation first calls RequireTarget, which may raise; a paint on a raster that needs memory
/// for it (a bitmap's) raises rtl::EOutOfMemory.
class TCanvas : public TPersistent {
 public:
  /// A canvas without a target, which draws nothing until a subclass gives it one; the pen,
  /// brush and font are new ones.
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  std::string_view ClassName() const override { return "TCanvas"; }

  /// What lines and outlines are drawn with; each operation uses it as it is then.
  TPen& Pen() { return pen_; }
  /// What areas are filled with: FillRect, the inside of Rectangle, a text's cell and the gaps
  /// of a patterned line.
  TBrush& Brush() { return brush_; }
  /// What texts are drawn and measured in; a new canvas has a new TFont's defaults.
  TFont& Font() { return font_; }

  /// Where the next LineTo starts, in canvas coordinates ((0, 0) at first).
  TPoint PenPos() const { return pen_pos_; }
  /// Makes (x, y) the pen position; draws nothing.
  void MoveTo(int x, int y) { pen_pos_ = TPoint{x, y}; }
  /// Draws from the current position up to, not including, (x, y); (x, y) becomes current.
  void LineTo(int x, int y);
  /// Fills r with the brush; right column and bottom row excluded. A bsClear brush fills
  /// nothing.
  void FillRect(const TRect& r);
  /// Outline with the pen from (x1, y1) up to, not including, (x2, y2); the inside is filled
  /// with the brush unless its style is bsClear. The corners may come in any order. A psClear
  /// pen draws no outline, and the filled area then ends one pixel short on the right and
  /// bottom.
  void Rectangle(int x1, int y1, int x2, int y2);
  /// The graphic at its natural size with its top-left corner at (x, y); nothing for a null or
  /// an empty one. The canvas does not keep it.
  void Draw(int x, int y, const TGraphic* graphic);
  /// Text with its top-left corner at (x, y): the text cell is filled with the brush unless the
  /// brush style is bsClear. The pen position moves past the text.
  void TextOut(int x, int y, std::string_view text);
  /// The sum of the characters' advances in the current font, in pixels (a width beyond the
  /// range of int gives its limit).
  int TextWidth(std::string_view text);
  /// The font's cell height, ascent plus descent: the same for every text.
  int TextHeight(std::string_view text);
  /// One pixel; reading outside the clip, or without a target, gives -1 (no colour).
  TColor Pixels(int x, int y);
  /// Sets one pixel to `color`, copied whatever the pen's mode; nothing outside the clip.
  void SetPixels(int x, int y, TColor color);

  /// What may be touched, in canvas coordinates; valid after RequireTarget.
  TRect ClipRect() const { return clip_; }

  /// Called before every operation. Canvases that draw on something else (a control's parent,
  /// a bitmap) set their target here, and raise when there is none; the base does nothing.
  virtual void RequireTarget() {}

 protected:
  /// Called after every operation that may have written pixels, with the touched area in raster
  /// coordinates (already clipped, not empty), while the target is listened to. Control canvases
  /// use it to show what they drew.
  virtual void Changed(const TRect& /*touched*/) {}
  /// The target: a raster (or none), where (0, 0) of this canvas lies on it, and what may be
  /// touched there, in raster coordinates, inside the raster; `listened` when Changed is to be
  /// told what the operations touch (nobody listening costs no call).
  void SetTarget(TRaster* raster, TPoint origin, const TRect& clip, bool listened = true) {
    listened_ = listened;
    if (raster != raster_ || !SameAs(origin, origin_) || !SameAs(clip, area_))
      SetTargetSlow(raster, origin, clip);
  }

 private:
  /// Equality as whole words: the target is compared on every operation.
  static bool SameAs(TPoint a, TPoint b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  }
  static bool SameAs(const TRect& a, const TRect& b) {
    using Words = std::array<std::uint64_t, 2>;
    const auto x = std::bit_cast<Words>(a), y = std::bit_cast<Words>(b);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
  }
  /// By value, in registers: the common caller has nothing on its stack.
  void SetTargetSlow(TRaster* raster, TPoint origin, TRect clip);
  /// The face of the current font, looked up again only when the font or the font mapping
  /// changed.
  TFontFace& CurrentFace();
  /// The part of a rectangle (raster coordinates, 64 bits) inside the clip; empty when none.
  TRect Visible(std::int64_t left, std::int64_t top, std::int64_t right,
                std::int64_t bottom) const {
    const std::int64_t l = std::max<std::int64_t>(left, area_.Left);
    const std::int64_t t = std::max<std::int64_t>(top, area_.Top);
    const std::int64_t r = std::min<std::int64_t>(right, area_.Right);
    const std::int64_t b = std::min<std::int64_t>(bottom, area_.Bottom);
    if (l >= r || t >= b) return TRect{};
    return TRect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                 static_cast<int>(b)};
  }
  /// Fills the visible part of a rectangle through `mode` and `style`; returns what it touched.
  TRect FillBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                std::uint32_t pixel, TPenMode mode, TBrushStyle style);
  /// The line from (x0, y0) up to, not including, (x1, y1) in raster coordinates, with the pen;
  /// `phase` is how far into the pen's pattern it starts. Returns the touched area.
  TRect Line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
             std::int64_t phase = 0);
  ///@{
  /// Whether that line is one box (straight, and solid or wide), and its visible part.
  bool DrawsStraight(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const;
  TRect StraightBox(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const;
  ///@}
  void Touched(const TRect& area) {
    if (listened_ && !area.IsEmpty()) Changed(area);
  }

  TPen pen_;
  TBrush brush_;
  TFont font_;
  TPoint pen_pos_;
  TRaster* raster_ = nullptr;
  bool listened_ = true;
  TPoint origin_;
  TRect area_;                 ///< the clip in raster coordinates
  TRect clip_;                 ///< the same in canvas coordinates, saturated to 32 bits
  TFontFace* face_ = nullptr;  ///< what font_ draws with, as of these two counts
  std::uint64_t face_revision_ = 0;
  unsigned face_generation_ = 0;
};

/// A canvas on a surface that outlives it: for off-screen drawing and tests.
class TSurfaceCanvas : public TCanvas {
 public:
  /// Without a surface: draws nothing until SetSurface gives one.
  TSurfaceCanvas() = default;
  /// On the whole of `surface`.
  explicit TSurfaceCanvas(TSurface& surface) { SetSurface(&surface); }
  std::string_view ClassName() const override { return "TSurfaceCanvas"; }
  /// The whole surface, origin (0, 0); null for none, on which nothing is drawn.
  void SetSurface(TSurface* surface) {
    SetSurface(surface, TPoint{},
               surface != nullptr ? TRect{0, 0, surface->Width(), surface->Height()} : TRect{});
  }
  /// A part of the surface as if it were a canvas of its own: canvas (0, 0) lies at `origin` of
  /// the surface, and only `clip` (surface coordinates, cut to the surface) may be touched.
  void SetSurface(TSurface* surface, TPoint origin, const TRect& clip) {
    raster_.SetSurface(surface);
    origin_ = origin;
    clip_ = clip;
  }
  /// Targets the surface as SetSurface gave it, the clip cut to the surface's size as it is now.
  void RequireTarget() override;
  /// What the canvas reported as drawn since the last reset, in surface coordinates.
  TRect ChangedArea() const { return changed_; }
  /// Empties ChangedArea.
  void ResetChangedArea() { changed_ = TRect{}; }

 protected:
  /// Adds the touched area to ChangedArea.
  void Changed(const TRect& touched) override { changed_ = Union(changed_, touched); }

 private:
  TSurfaceRaster raster_;
  TPoint origin_;
  TRect clip_;
  TRect changed_;
};

}  // namespace ui
