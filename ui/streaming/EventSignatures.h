/// @file
/// The parameters of each event type that forms can bind, spelled as the class library declares
/// them: a published method binds to an event only when its parameters are the event's. A class
/// with an event of another signature adds a specialisation.
#pragma once

#include <string_view>

#include "ui/controls/ControlEvents.h"
#include "ui/core/Object.h"

namespace ui {

/// The parameters of events whose handlers have the signature Sig; undefined for a signature not
/// listed here.
template <class Sig>
struct TEventSignature;

/// The parameters of TNotifyEvent.
template <>
struct TEventSignature<void(TObject*)> {
  /// The parameters, as the class library spells them.
  static constexpr std::string_view kText = "(Sender: TObject)";
};
/// The parameters of TMouseEvent.
template <>
struct TEventSignature<void(TObject*, TMouseButton, TShiftState, int, int)> {
  /// The parameters, as the class library spells them.
  static constexpr std::string_view kText =
      "(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer)";
};
/// The parameters of TMouseMoveEvent.
template <>
struct TEventSignature<void(TObject*, TShiftState, int, int)> {
  /// The parameters, as the class library spells them.
  static constexpr std::string_view kText = "(Sender: TObject; Shift: TShiftState; X, Y: Integer)";
};
/// The parameters of TMouseWheelEvent.
template <>
struct TEventSignature<void(TObject*, TShiftState, int, TPoint, bool&)> {
  /// The parameters, as the class library spells them.
  static constexpr std::string_view kText =
      "(Sender: TObject; Shift: TShiftState; WheelDelta: Integer; MousePos: TPoint; var Handled: "
      "Boolean)";
};
/// The parameters of TDragOverEvent.
template <>
struct TEventSignature<void(TObject*, TObject*, int, int, TDragState, bool&)> {
  /// The parameters, as the class library spells them.
  static constexpr std::string_view kText =
      "(Sender, Source: TObject; X, Y: Integer; State: TDragState; var Accept: Boolean)";
};
/// The parameters of TDragDropEvent and of TEndDragEvent, whose (Sender, Target: TObject; X, Y:
/// Integer) is the same.
template <>
struct TEventSignature<void(TObject*, TObject*, int, int)> {
  /// The parameters, as the class library spells them.
  static constexpr std::string_view kText = "(Sender, Source/Target: TObject; X, Y: Integer)";
};
/// The parameters of TStartDragEvent.
template <>
struct TEventSignature<void(TObject*, TDragObject*&)> {
  /// The parameters, as the class library spells them.
  static constexpr std::string_view kText = "(Sender: TObject; var DragObject: TDragObject)";
};

}  // namespace ui
