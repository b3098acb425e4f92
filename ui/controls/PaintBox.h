#pragma once

#include "ui/controls/GraphicControl.h"

namespace ui {

/// A graphic control whose painting is left to its OnPaint handler.
///
/// 105 x 105 pixels after construction. It paints nothing of its own: where OnPaint draws
/// nothing, the parent's background shows (the control is not opaque).
class TPaintBox : public TGraphicControl {
 public:
  /// 105 × 105, without a handler.
  explicit TPaintBox(TComponent* owner);
  std::string_view ClassName() const override { return "TPaintBox"; }

  /// Raised by every repaint of the control, with the control as sender; it draws on Canvas.
  TNotifyEvent OnPaint;

 protected:
  /// Runs OnPaint.
  void Paint() override;
};

}  // namespace ui
