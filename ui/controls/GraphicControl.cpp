/*
 * Draws a graphic control on its parent's surface. PaintRequest sets the clip and runs Paint,
 * RequireTarget aims the canvas at the parent, and Changed reports drawing done outside a repaint.
 */
#include "ui/controls/GraphicControl.h"

#include <string>

#include "rtl/Exceptions.h"

namespace ui {

void TControlCanvas::RequireTarget() {
  TWinControl* parent = control_.Parent();
  if (parent == nullptr)
    throw rtl::EInvalidOperation("Control '" + control_.Name() + "' has no parent window");
  TSurface& surface = parent->Surface();
  // In parent coordinates: a control from x 90 to 130 on a surface 100 wide may draw from 90 to
  // 100.
  TRect clip = Intersect(control_.BoundsRect(), TRect{0, 0, surface.Width(), surface.Height()});
  if (InPaint()) clip = Intersect(clip, paint_clip_);
  raster_.SetSurface(&surface);
  SetTarget(&raster_, TPoint{control_.Left(), control_.Top()}, clip);
}

void TControlCanvas::Changed(const TRect& touched) {
  // Inside a repaint the parent shows the whole repainted area afterwards.
  if (InPaint() || touched.IsEmpty()) return;
  if (TWinControl* parent = control_.Parent()) parent->SurfaceChanged(touched);
}

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), canvas_(std::make_unique<TControlCanvas>(*this)) {}

TGraphicControl::~TGraphicControl() = default;

// With an empty area InPaint stays false, so only the control's bounds and the surface limit the
// drawing.
void TGraphicControl::PaintRequest(const TRect& area) {
  struct Lift {
    TControlCanvas& canvas;
    ~Lift() { canvas.SetPaintClip(TRect{}); }
  } lift{*canvas_};
  canvas_->SetPaintClip(area);
  Paint();
}

}  // namespace ui
