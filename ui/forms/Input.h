// Pointer and key input as the window system hands it to a form (TForm::PointerInput, KeyInput)
// or to a window of our own drawing: the class library's buttons, shift state and key codes.
#pragma once

#include <cstdint>
#include <string>

#include "ui/core/Set.h"

namespace ui {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

enum class TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using enum TShiftStateItem;
using TShiftState = TSet<TShiftStateItem>;

// What the pointer did: a button went down or up, it moved, the wheel turned, it left the window.
enum class TPointerAction { paDown, paUp, paMove, paWheel, paLeave };
using enum TPointerAction;

struct TPointerMessage {
  TPointerAction action = paMove;
  TMouseButton button = mbLeft;  // paDown and paUp
  int x = 0;                     // in the receiving window's client coordinates
  int y = 0;
  TShiftState shift;  // keys and buttons held; ssDouble on the second press of a double click
  int clicks = 1;     // paDown: 1 for a single press, 2 for the second of a double click
  int wheel = 0;      // paWheel: steps away from the user positive
};

// A key went down (repeating while held) or up; or text was typed.
enum class TKeyAction { kaDown, kaUp, kaText };
using enum TKeyAction;

struct TKeyMessage {
  TKeyAction action = kaDown;
  std::uint16_t key = 0;  // kaDown, kaUp: a virtual key code (VK_RETURN, 'A', ...)
  TShiftState shift;
  std::string text;  // kaText: the characters typed, UTF-8
};

// Virtual key codes of the class library; letters and digits are their capital ASCII codes.
inline constexpr std::uint16_t VK_BACK = 8;
inline constexpr std::uint16_t VK_TAB = 9;
inline constexpr std::uint16_t VK_RETURN = 13;
inline constexpr std::uint16_t VK_SHIFT = 16;
inline constexpr std::uint16_t VK_CONTROL = 17;
inline constexpr std::uint16_t VK_MENU = 18;
inline constexpr std::uint16_t VK_ESCAPE = 27;
inline constexpr std::uint16_t VK_SPACE = 32;
inline constexpr std::uint16_t VK_PRIOR = 33;
inline constexpr std::uint16_t VK_NEXT = 34;
inline constexpr std::uint16_t VK_END = 35;
inline constexpr std::uint16_t VK_HOME = 36;
inline constexpr std::uint16_t VK_LEFT = 37;
inline constexpr std::uint16_t VK_UP = 38;
inline constexpr std::uint16_t VK_RIGHT = 39;
inline constexpr std::uint16_t VK_DOWN = 40;
inline constexpr std::uint16_t VK_INSERT = 45;
inline constexpr std::uint16_t VK_DELETE = 46;
inline constexpr std::uint16_t VK_F1 = 112;  // VK_F1 + n - 1 is F<n>, up to F12

}  // namespace ui
