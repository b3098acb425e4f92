/// @file
/// Pointer and key input as the window system hands it to a form (TForm::PointerInput, KeyInput)
/// or to a window of our own drawing, in the class library's buttons, shift state and key codes
/// (ui/core/Keys.h).
#pragma once

#include <cstdint>
#include <string>

#include "ui/core/Keys.h"

namespace ui {

/// What the pointer did: a button went down or up, it moved, the wheel turned, it left the window.
enum class TPointerAction { paDown, paUp, paMove, paWheel, paLeave };
using enum TPointerAction;

/// One pointer event, as a window system hands it to a form or a window of our own drawing.
struct TPointerMessage {
  TPointerAction action = paMove;  ///< What happened.
  TMouseButton button = mbLeft;    ///< paDown and paUp
  int x = 0;                       ///< in the receiving window's client coordinates
  int y = 0;                       ///< as x
  TShiftState shift;  ///< keys and buttons held; ssDouble on the second press of a double click
  int clicks = 1;     ///< paDown: 1 for a single press, 2 for the second of a double click
  int wheel = 0;      ///< paWheel: steps away from the user positive
};

/// The shift state's item for `button` held (ssLeft, ssRight, ssMiddle).
constexpr TShiftStateItem HeldState(TMouseButton button) {
  switch (button) {
    case mbRight:
      return ssRight;
    case mbMiddle:
      return ssMiddle;
    case mbLeft:
      break;
  }
  return ssLeft;
}

/// A key went down (repeating while held) or up; or text was typed.
enum class TKeyAction { kaDown, kaUp, kaText };
using enum TKeyAction;

/// One key event, or typed text.
struct TKeyMessage {
  TKeyAction action = kaDown;  ///< What happened.
  std::uint16_t key = 0;       ///< kaDown, kaUp: a virtual key code (VK_RETURN, 'A', ...)
  TShiftState shift;           ///< The modifier keys held.
  std::string text;            ///< kaText: the characters typed, UTF-8
};

}  // namespace ui
