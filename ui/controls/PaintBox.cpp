/*
 * Sets the starting size and hands each repaint to OnPaint, if assigned.
 */
#include "ui/controls/PaintBox.h"

namespace ui {

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}

}  // namespace ui
