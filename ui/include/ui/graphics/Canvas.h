// TCanvas: drawing with pen, brush and font into a surface, through an origin and a clip
// rectangle, by the classic raster rules: a line stops before its end point, filled rectangles
// exclude their right column and bottom row.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/core/Object.h"
#include "ui/graphics/GraphicsObjects.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

namespace ui {

class TGraphic;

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
  // the brush unless its style is bsClear.
  void Rectangle(int x1, int y1, int x2, int y2);
  // The graphic at its natural size with its top-left corner at (x, y); nothing for an empty one.
  void Draw(int x, int y, const TGraphic* graphic);
  // Text with its top-left corner at (x, y): the text cell is filled with the brush unless the
  // brush style is bsClear. The pen position moves past the text.
  void TextOut(int x, int y, std::string_view text);
  int TextWidth(std::string_view text);
  int TextHeight(std::string_view text);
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
  // clip is in surface coordinates.
  void SetTarget(TSurface* surface, TPoint origin, const TRect& clip);

 private:
  TPen pen_;
  TBrush brush_;
  TFont font_;
  TPoint pen_pos_;
  TSurface* surface_ = nullptr;
  TPoint origin_;
  TRect clip_;  // canvas coordinates
};

}  // namespace ui
