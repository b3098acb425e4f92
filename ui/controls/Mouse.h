#pragma once

#include "ui/graphics/Types.h"

namespace ui {

/// The pointer as the controls see it: where it was last seen on the screen, and how
/// drags start.
class TMouse {
 public:
  /// On the screen; the forms set it from every pointer message they get.
  TPoint CursorPos() const { return cursor_pos_; }
  void SetCursorPos(TPoint value) { cursor_pos_ = value; }  ///< Stores; moves no pointer.
  /// How a control with DragMode dmAutomatic starts its drag: at the press (True), or once the
  /// pointer has moved DragThreshold pixels away from it.
  bool DragImmediate() const { return drag_immediate_; }
  void SetDragImmediate(bool value) { drag_immediate_ = value; }  ///< Stores.
  /// Pixels along either axis; BeginDrag with a threshold below 0 takes this one.
  int DragThreshold() const { return drag_threshold_; }
  void SetDragThreshold(int value) { drag_threshold_ = value; }  ///< Stores.

 private:
  TPoint cursor_pos_;
  bool drag_immediate_ = true;
  int drag_threshold_ = 5;
};

/// The process's pointer.
TMouse& Mouse();

}  // namespace ui
