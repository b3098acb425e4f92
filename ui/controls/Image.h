#pragma once

#include <memory>

#include "ui/controls/GraphicControl.h"
#include "ui/graphics/Picture.h"

namespace ui {

/// A graphic control that shows a picture.
///
/// 105 x 105 pixels after construction. Paints its picture at natural size, at (0, 0) or
/// centred (integer halves, truncated); what the picture does not cover shows the parent.
class TImage : public TGraphicControl {
 public:
  /// An empty picture, not centred.
  explicit TImage(TComponent* owner);
  ~TImage() override;
  std::string_view ClassName() const override { return "TImage"; }

  /// The owned picture; a change of it requests a repaint.
  TPicture* Picture() const { return picture_.get(); }
  /// Copies `value` (a TPicture, a TGraphic or nil) into the owned picture, then requests a
  /// repaint. A failing copy raises and leaves the picture as it was.
  void SetPicture(const TPersistent* value);

  /// Whether the picture is centred in the control (False: at the top left corner).
  bool Center() const { return center_; }
  void SetCenter(bool value);  ///< Compares, repaint.

 protected:
  /// Draws the picture, at (0, 0) or centred.
  void Paint() override;

 private:
  std::unique_ptr<TPicture> picture_;
  bool center_ = false;
};

}  // namespace ui
