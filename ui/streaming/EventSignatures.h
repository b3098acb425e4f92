// The parameters of each event type that forms can bind, spelled as the class library declares
// them: a published method binds to an event only when its parameters are the event's. A class
// with an event of another signature adds a specialisation.
#pragma once

#include <string_view>

#include "ui/controls/ControlEvents.h"
#include "ui/core/Object.h"

namespace ui {

template <class Sig>
struct TEventSignature;  // undefined: a method or event of a signature not listed here

// TNotifyEvent
template <>
struct TEventSignature<void(TObject*)> {
  static constexpr std::string_view kText = "(Sender: TObject)";
};
// TMouseEvent
template <>
struct TEventSignature<void(TObject*, TMouseButton, TShiftState, int, int)> {
  static constexpr std::string_view kText =
      "(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer)";
};
// TMouseMoveEvent
template <>
struct TEventSignature<void(TObject*, TShiftState, int, int)> {
  static constexpr std::string_view kText = "(Sender: TObject; Shift: TShiftState; X, Y: Integer)";
};
// TMouseWheelEvent
template <>
struct TEventSignature<void(TObject*, TShiftState, int, TPoint, bool&)> {
  static constexpr std::string_view kText =
      "(Sender: TObject; Shift: TShiftState; WheelDelta: Integer; MousePos: TPoint; var Handled: "
      "Boolean)";
};
// TDragOverEvent
template <>
struct TEventSignature<void(TObject*, TObject*, int, int, TDragState, bool&)> {
  static constexpr std::string_view kText =
      "(Sender, Source: TObject; X, Y: Integer; State: TDragState; var Accept: Boolean)";
};
// TDragDropEvent and TEndDragEvent, whose (Sender, Target: TObject; X, Y: Integer) is the same
template <>
struct TEventSignature<void(TObject*, TObject*, int, int)> {
  static constexpr std::string_view kText = "(Sender, Source/Target: TObject; X, Y: Integer)";
};
// TStartDragEvent
template <>
struct TEventSignature<void(TObject*, TDragObject*&)> {
  static constexpr std::string_view kText = "(Sender: TObject; var DragObject: TDragObject)";
};

}  // namespace ui
