/*
 * Asks SDL which driver a window runs on and hands back that driver's connection and descriptor;
 * any other driver leaves the result at its defaults.
 */
#include "NativeWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client.h>

namespace ui {

TNativeWindow NativeWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before filling the struct, and the query fails without it.
  SDL_VERSION(&info.version);
  TNativeWindow native;
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return native;
  if (info.subsystem == SDL_SYSWM_X11) {
    native.x11 = info.info.x11.display;
    native.x11_window = info.info.x11.window;
    native.fd = ConnectionNumber(native.x11);
  } else if (info.subsystem == SDL_SYSWM_WAYLAND) {
    native.wayland = info.info.wl.display;
    native.fd = wl_display_get_fd(native.wayland);
  }
  return native;
}

}  // namespace ui
