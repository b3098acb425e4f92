/// @file
/// The events of controls, with the class library's arguments: a button and the shift state
/// with the pointer's place (client coordinates of the control the event belongs to), and the
/// drag's source, target and state.
#pragma once

#include <functional>

#include "ui/core/Keys.h"
#include "ui/core/Object.h"
#include "ui/graphics/Types.h"

namespace ui {

class TDragObject;

/// How the pointer moves against a drop target during a drag.
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using enum TDragState;

/// A button went down or up at (x, y).
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
/// The pointer moved to (x, y).
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
/// The wheel turned by `wheel_delta` (120 a step, away from the user positive) with the pointer
/// at `mouse_pos` (screen); set `handled` to keep the parents from getting it.
using TMouseWheelEvent = std::function<void(TObject* sender, TShiftState shift, int wheel_delta,
                                            TPoint mouse_pos, bool& handled)>;
/// A drag's pointer entered, moved over or left the control at (x, y); `source` is the dragged
/// control (or the drag object a program made). Set `accept` to say whether a drop here is
/// taken; it comes true when the control has a handler.
using TDragOverEvent = std::function<void(TObject* sender, TObject* source, int x, int y,
                                          TDragState state, bool& accept)>;
/// `source` was dropped on the control at (x, y).
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;
/// The control's drag ended: dropped on `target` at (x, y) of it, or with no target (null).
using TEndDragEvent = std::function<void(TObject* sender, TObject* target, int x, int y)>;
/// The control's drag starts; a program may give a drag object of its own (which it then
/// frees), or leave null for the control itself to be dragged.
using TStartDragEvent = std::function<void(TObject* sender, TDragObject*& drag_object)>;

}  // namespace ui
