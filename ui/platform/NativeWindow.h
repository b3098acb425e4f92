// What lies under an SDL window on the display: the connection, and on X11 the window itself.
// Internal to the platform layer.
#pragma once

struct SDL_Window;
struct _XDisplay;
struct wl_display;

namespace ui {

struct TNativeWindow {
  int fd = -1;                    // the display connection's descriptor; -1 on other drivers
  _XDisplay* x11 = nullptr;       // X11: the connection
  unsigned long x11_window = 0;   // X11: the window
  wl_display* wayland = nullptr;  // Wayland: the connection
};

// Asks SDL once; all empty for a null window or a driver we do not know.
TNativeWindow NativeWindowOf(SDL_Window* window);

}  // namespace ui
