#pragma once

#include <memory>

#include "ui/controls/Control.h"
#include "ui/graphics/Canvas.h"

namespace ui {

class TGraphicControl;

/// The canvas of a graphic control: its parent's surface translated to the control and clipped
/// to it (and, during a repaint, to the area being repainted). The target is obtained on demand
/// before every operation; without a parent that raises "Control '<name>' has no parent window".
class TControlCanvas : public TCanvas {
 public:
  /// The canvas of `control`, which owns it.
  explicit TControlCanvas(TGraphicControl& control) : control_(control) {}
  std::string_view ClassName() const override { return "TControlCanvas"; }
  /// Limits drawing to `area` (parent coordinates) while a repaint runs; an empty rectangle lifts
  /// the limit.
  void SetPaintClip(const TRect& area) { paint_clip_ = area; }
  /// Whether a repaint is running (SetPaintClip gave an area).
  bool InPaint() const { return !paint_clip_.IsEmpty(); }

  /// Takes the parent's surface as the target, translated and clipped to the control; raises
  /// EInvalidOperation without a parent.
  void RequireTarget() override;

 protected:
  /// Outside a repaint, tells the parent which pixels changed, so that a window shows them.
  void Changed(const TRect& touched) override;

 private:
  TGraphicControl& control_;
  TRect paint_clip_;
  TSurfaceRaster raster_;
};

/// A control without a surface of its own that paints on its parent's surface
/// through its Canvas, inside a repaint (Paint) or at any other time.
class TGraphicControl : public TControl {
 public:
  /// Makes the control's canvas; draws nothing.
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;
  std::string_view ClassName() const override { return "TGraphicControl"; }

  /// Draws on the parent's surface at once; what it touched shows at the end of the round.
  TCanvas& Canvas() { return *canvas_; }
  /// Paints with the canvas clipped to `area` (parent coordinates). The clip is lifted again
  /// also when Paint raises.
  void PaintRequest(const TRect& area) override;

 protected:
  /// The control's painting, on Canvas, during a repaint; the base paints nothing.
  virtual void Paint() {}

 private:
  std::unique_ptr<TControlCanvas> canvas_;
};

}  // namespace ui
