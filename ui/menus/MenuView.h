#pragma once

#include <vector>

#include "ui/graphics/Canvas.h"
#include "ui/graphics/GraphicsObjects.h"
#include "ui/graphics/Types.h"
#include "ui/menus/MenuItem.h"

namespace ui {

/// One open level of a menu (the visible sub-items of one item) laid out and drawn in
/// the classic look: a raised frame on the menu colour, a row per item with room for a check mark
/// on the left and a sub-menu arrow on the right, the short cut right-aligned, separators as an
/// etched line, the selected row in the highlight colours, disabled items embossed in grey and the
/// default item in bold.
class TMenuView {
 public:
  static constexpr int kBorder = 3;           ///< The frame and the gap inside it.
  static constexpr int kCheckWidth = 18;      ///< The check mark's column, left of the captions.
  static constexpr int kArrowWidth = 16;      ///< The sub-menu arrow's column, right of short cuts.
  static constexpr int kShortCutGap = 16;     ///< Between the longest caption and a short cut.
  static constexpr int kSeparatorHeight = 9;  ///< The height of a separator's row.

  /// The row of one visible item.
  struct TRow {
    TMenuItem* item;  ///< The item it shows.
    int top;          ///< In the view.
    int height;       ///< In pixels.
  };

  /// Lays out the visible sub-items of `parent` in `font` (the canvas of the caller may measure
  /// with another: each view measures with its own).
  TMenuView(const TMenuItem& parent, const TFont& font);

  /// The whole view's width, frame included.
  int Width() const { return width_; }
  /// The whole view's height, frame included.
  int Height() const { return height_; }
  /// The rows, top to bottom.
  const std::vector<TRow>& Rows() const { return rows_; }
  /// The row at (x, y) of the view, or -1 (the frame, outside).
  int RowAt(int x, int y) const;
  /// Whether row `index` can be selected: not a separator.
  bool Selectable(int index) const;

  /// Draws the whole view with its top-left corner at (0, 0) of `canvas`; `selected` is the
  /// highlighted row or -1.
  void Paint(TCanvas& canvas, int selected) const;

 private:
  void PaintRow(TCanvas& canvas, const TRow& row, bool selected) const;

  TFont font_;
  int item_height_ = 0;
  int caption_left_ = 0;
  int shortcut_right_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<TRow> rows_;
};

}  // namespace ui
