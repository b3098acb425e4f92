// The user's keys and buttons as XTest plays them on an X server (the X rig's, and the one a
// nested compositor takes its seat's input from).
#pragma once

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdint>

#include "ui/core/Keys.h"

namespace window_test {

inline KeySym KeySymOf(std::uint16_t key) {
  if (key >= 'A' && key <= 'Z') return XK_a + (key - 'A');
  if (key >= '0' && key <= '9') return XK_0 + (key - '0');
  switch (key) {
    case ui::VK_RETURN:
      return XK_Return;
    case ui::VK_ESCAPE:
      return XK_Escape;
    case ui::VK_TAB:
      return XK_Tab;
    case ui::VK_SPACE:
      return XK_space;
    case ui::VK_LEFT:
      return XK_Left;
    case ui::VK_RIGHT:
      return XK_Right;
    case ui::VK_UP:
      return XK_Up;
    case ui::VK_DOWN:
      return XK_Down;
    default:
      return NoSymbol;
  }
}

inline unsigned ButtonOf(ui::TMouseButton button) {
  switch (button) {
    case ui::mbRight:
      return 3;
    case ui::mbMiddle:
      return 2;
    case ui::mbLeft:
      break;
  }
  return 1;
}

}  // namespace window_test
