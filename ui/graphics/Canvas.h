// TCanvas: drawing with pen, brush and font into a surface, through an origin and a clip
// rectangle, by the classic raster rules: a line stops before its end point, filled rectangles
// exclude their right column and bottom row.
//
// Pens of width 1 draw their style's pattern, restarted at every line: psDash 18 on, 6 off;
// psDot 3 on, 3 off; psDashDot 9, 6, 3, 6; psDashDotDot 9, 3, 3, 3, 3, 3. The gaps take the
// brush colour while the brush is bsSolid and stay untouched otherwise. Wider pens draw solid,
// as a band of Width pixels across the one-pixel path. The pen mode (a raster operation between
// pen colour and pixel) applies to lines and to the outline and inside of Rectangle; FillRect,
// SetPixels, Draw and text copy. Hatched brushes set their lines on an 8 × 8 grid aligned to the
// surface and leave the pixels between them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/core/Object.h"
#include "ui/graphics/GraphicsObjects.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

namespace ui {

class TBitmap;
class TGraphic;
class TFontFace;
struct TTextRun;

class TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  std::string_view ClassName() const override { return "TCanvas"; }

  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  TFont& Font() { return font_; }

  TPoint PenPos() const { return pen_pos_; }
  void SetPenPos(TPoint p) { pen_pos_ = p; }
  void MoveTo(int x, int y) { pen_pos_ = TPoint{x, y}; }
  // Draws from the current position up to, not including, (x, y); (x, y) becomes current.
  void LineTo(int x, int y);
  // Fills r with the brush; right column and bottom row excluded.
  void FillRect(const TRect& r);
  // Outline with the pen from (x1, y1) up to, not including, (x2, y2); the inside is filled with
  // the brush unless its style is bsClear. The corners may come in any order. A psClear pen
  // draws no outline, and the filled area then ends one pixel short on the right and bottom.
  void Rectangle(int x1, int y1, int x2, int y2);
  // The graphic at its natural size with its top-left corner at (x, y); nothing for an empty one.
  void Draw(int x, int y, const TGraphic* graphic);
  // Text with its top-left corner at (x, y): the text cell is filled with the brush unless the
  // brush style is bsClear. The pen position moves past the text.
  void TextOut(int x, int y, std::string_view text);
  // The sum of the characters' advances in the current font.
  int TextWidth(std::string_view text);
  // The font's cell height, ascent plus descent: the same for every text.
  int TextHeight(std::string_view text);

  // For texts drawn again and again (a control's labels): the face the current font draws
  // with, which measures and draws every text the same way for as long as it stays the face, so
  // that what a caller worked out with it holds while FontFace() returns the same face.
  const TFontFace* FontFace();
  // The face's kept layout of `text`, or null: it is laid out when it is asked for the second
  // time running (a text that changes on every drawing is never laid out), or not at all when
  // it is too large to keep.
  std::shared_ptr<const TTextRun> TextRun(std::string_view text);
  // TextOut of a kept layout, without looking it up or measuring it again; a layout of
  // another face than the current one is drawn as its text. A null one is an empty text.
  void TextOut(int x, int y, const std::shared_ptr<const TTextRun>& run);
  // One pixel; reading outside the clip gives -1 (no colour).
  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor color);

  // The drawing target, in surface coordinates: where (0, 0) of this canvas lies and what may be
  // touched. Valid after RequireTarget.
  TSurface* TargetSurface() const { return surface_; }
  TPoint Origin() const { return origin_; }
  TRect ClipRect() const { return clip_; }  // in canvas coordinates

  // Called before every operation. Canvases that draw on something else (a control's parent,
  // a bitmap) make sure their target is set here, and raise when there is none; the base does
  // nothing.
  virtual void RequireTarget() {}

 protected:
  // Called after every operation that may have written pixels, with the touched area in surface
  // coordinates (already clipped). Control canvases use it to show what they drew.
  virtual void Changed(const TRect& /*touched*/) {}
  // clip is in surface coordinates; it is cut to the surface.
  // The whole of `surface` at origin (0, 0), for a canvas that only ever draws on all of one
  // surface (a bitmap's): then only the surface and its size can differ from the time before.
  void SetWholeTarget(TSurface& surface) {
    if (!IsWholeTarget(surface))
      SetTargetSlow(&surface, TPoint{}, TRect{0, 0, surface.Width(), surface.Height()});
  }
  // Whether SetWholeTarget(surface) would find nothing to do.
  bool IsWholeTarget(const TSurface& surface) const {
    return &surface == surface_ && surface.Width() == target_size_.X &&
           surface.Height() == target_size_.Y;
  }
  // For a bitmap's canvas, which draws on all of the bitmap's surface for its whole life: the
  // operations then check that surface and tell the bitmap of changes themselves, instead of
  // calling RequireTarget and Changed, as a graph drawing makes a call per bar.
  void SetOwner(TBitmap* bitmap) { own_bitmap_ = bitmap; }
  // Called before every operation, mostly with what it was given the time before.
  void SetTarget(TSurface* surface, TPoint origin, const TRect& clip) {
    if (surface != surface_ || surface == nullptr || !(origin == origin_) ||
        !(clip == target_clip_) || surface->Width() != target_size_.X ||
        surface->Height() != target_size_.Y)
      SetTargetSlow(surface, origin, clip);
  }

 private:
  // The face of the current font, looked up again only when the font or the font mapping changed.
  TFontFace& CurrentFace();
  // Lines and rectangles in surface coordinates (64 bits: translated points may leave 32 bits).
  // `phase` is how far into the pen's pattern the line starts. Returns the touched area.
  TRect StrokeLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                   std::int64_t phase = 0);
  void SetTargetSlow(TSurface* surface, TPoint origin, const TRect& clip);
  // RequireTarget and Changed, or what they do for the owning bitmap.
  void Require();
  void Notify(const TRect& touched);
  // A horizontal or vertical line of a one-pixel solid pen through a raster operation.
  TRect StraightRun(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
  // Fills a rectangle (right and bottom exclusive) with `pixel` through the raster operation
  // `mode`; hatched styles set only their lines, bsClear nothing. Returns the touched area.
  TRect FillArea(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                 std::uint32_t pixel, TPenMode mode, TBrushStyle style);
  // TextOut in `face`, with the text's kept layout when there is one.
  void TextOutIn(TFontFace& face, int x, int y, std::string_view text,
                 const std::shared_ptr<const TTextRun>& run);
  // A kept layout's pixels with its corner at surface point (left, top), when they lie wholly
  // inside the area; returns their box, empty when they do not (nothing is written then).
  TRect PutRun(const std::shared_ptr<const TTextRun>& run, std::int64_t left, std::int64_t top,
               std::uint32_t pixel);
  // The end of TextOut: the face's underline and strike-out over the text's width, then the
  // notification of all that was touched.
  void DecorateText(TFontFace& face, std::int64_t left, std::int64_t baseline, std::int64_t width,
                    std::uint32_t pixel, TRect touched);

  TPen pen_;
  TBrush brush_;
  TFont font_;
  TPoint pen_pos_;
  TBitmap* own_bitmap_ = nullptr;
  TSurface* surface_ = nullptr;
  TPoint origin_;
  TRect clip_;         // canvas coordinates, saturated to 32 bits
  TRect area_;         // the same in surface coordinates, inside the surface
  TRect target_clip_;  // what SetTarget was last given, and the surface's size then
  TPoint target_size_;
  TFontFace* face_ = nullptr;  // what font_ draws with, as of these two counts
  std::uint64_t face_revision_ = 0;
  unsigned face_generation_ = 0;
};

// A canvas on a surface that outlives it: for off-screen drawing and tests.
class TSurfaceCanvas : public TCanvas {
 public:
  TSurfaceCanvas() = default;
  explicit TSurfaceCanvas(TSurface& surface) { SetSurface(&surface); }
  std::string_view ClassName() const override { return "TSurfaceCanvas"; }
  // The whole surface, origin (0, 0); or a part of it as if it were a canvas of its own.
  void SetSurface(TSurface* surface) {
    SetSurface(surface, TPoint{},
               surface != nullptr ? TRect{0, 0, surface->Width(), surface->Height()} : TRect{});
  }
  void SetSurface(TSurface* surface, TPoint origin, const TRect& clip) {
    surface_ = surface;
    origin_ = origin;
    clip_ = clip;
  }
  void RequireTarget() override { SetTarget(surface_, origin_, clip_); }
  // What the canvas reported as drawn since the last reset, in surface coordinates.
  TRect ChangedArea() const { return changed_; }
  void ResetChangedArea() { changed_ = TRect{}; }

 protected:
  void Changed(const TRect& touched) override { changed_ = Union(changed_, touched); }

 private:
  TSurface* surface_ = nullptr;
  TPoint origin_;
  TRect clip_;
  TRect changed_;
};

}  // namespace ui
