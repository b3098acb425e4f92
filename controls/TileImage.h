#pragma once

#include <memory>

#include "ui/controls/PaintBox.h"
#include "ui/graphics/Picture.h"

namespace ctl {

/// A picture control that repeats its picture over its whole area (or shows it once)
/// and paints the same tile grid into other controls, shifted into their coordinates.
class TTileImage : public ui::TPaintBox {
 public:
  /// 105 × 105, an empty picture, not tiled.
  explicit TTileImage(ui::TComponent* owner);
  ~TTileImage() override;
  std::string_view ClassName() const override { return "TTileImage"; }

  /// The owned picture, which lives as long as the control.
  ui::TPicture* Picture() const { return picture_.get(); }
  /// Copies `value` (a TPicture, a TGraphic or nil) into the owned picture, then requests a
  /// repaint, also when nothing changed. A failing copy raises before any repaint request and
  /// leaves the picture as it was.
  void SetPicture(const ui::TPersistent* value);

  /// Whether the picture repeats over the whole area, or shows once at the top left (False).
  bool TileImage() const { return tile_image_; }
  void SetTileImage(bool value);  ///< compares, repaint

  /// Paints this control's tile grid into `target`, the canvas of another control at `left`,
  /// `top` with the given size (same parent coordinates as this control's Left and Top): tile
  /// (i, j) for i, j >= 0 lands at (Left - left + i * PW, Top - top + j * PH), for every tile
  /// whose row and column reach the target (a tile ending exactly at 0 included). Tiles whatever
  /// TileImage says; a picture without a graphic or with a side of 0 draws nothing.
  void PaintTiles(ui::TCanvas& target, int left, int top, int width, int height);

 protected:
  /// Paints the tiles within the clip, or the picture once; a dashed frame while designed.
  void Paint() override;

 private:
  void PictureChanged(ui::TObject* sender);

  bool tile_image_;
  std::unique_ptr<ui::TPicture> picture_;
  bool drawing_ = false;  ///< true while Paint runs: picture changes then request no repaint
};

}  // namespace ctl
