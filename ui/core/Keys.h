/// @file
/// The class library's input vocabulary: mouse buttons, the shift state and virtual key codes.
/// Menus (shortcuts), controls (mouse events) and forms (window input) all speak it.
#pragma once

#include <cstdint>

#include "ui/core/Set.h"

namespace ui {

/// The mouse button of a press or release.
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

/// One item of the shift state: a modifier key held, a mouse button held, or (ssDouble) the
/// press being the second of a double click.
enum class TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using enum TShiftStateItem;
/// The modifier keys and mouse buttons held when an input event came.
using TShiftState = TSet<TShiftStateItem>;

///@{
/// A virtual key code of the class library; letters and digits are their capital ASCII codes.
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
inline constexpr std::uint16_t VK_F1 = 112;  ///< VK_F1 + n - 1 is F<n>, up to F12.
///@}

}  // namespace ui
