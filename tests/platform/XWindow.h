// What the X server holds of a window, read back through Xlib: its name, place, size, icon and
// pixels, and the requests a window manager would send it (close, resize).
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "ui/graphics/Surface.h"

namespace platform_test {

struct XWindow {
  ::Display* display = nullptr;
  ::Window window = 0;

  // The title a window manager shows: _NET_WM_NAME (UTF-8), else WM_NAME, as bytes.
  std::string Name() const {
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
      XTextProperty text{};
      const Atom atom = XInternAtom(display, property, False);
      if (XGetTextProperty(display, window, &text, atom) == 0 || text.value == nullptr) continue;
      std::string name(reinterpret_cast<const char*>(text.value), text.nitems);
      XFree(text.value);
      return name;
    }
    return "";
  }

  XWindowAttributes Attributes() const {
    XWindowAttributes a{};
    XGetWindowAttributes(display, window, &a);
    return a;
  }
  bool Viewable() const { return Attributes().map_state == IsViewable; }

  // The client area's top left corner on the screen.
  void Origin(int& x, int& y) const {
    ::Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  }

  // _NET_WM_ICON: width, height, then the pixels as 0xAARRGGBB.
  std::vector<std::uint32_t> Icon() const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::uint32_t> icon;
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
      // Format 32 properties come as longs.
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      for (unsigned long i = 0; i < count; ++i)
        icon.push_back(static_cast<std::uint32_t>(values[i]));
    }
    if (data != nullptr) XFree(data);
    return icon;
  }

  // The window's pixels as the server has them, 0x00RRGGBB.
  ui::TSurface Pixels() const {
    XSync(display, False);
    const XWindowAttributes a = Attributes();
    ui::TSurface out(a.width, a.height);
    XImage* image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (image == nullptr) return ui::TSurface();
    auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t {
      if (mask == 0) return 0;
      int shift = 0;
      while (((mask >> shift) & 1) == 0) ++shift;
      const unsigned long max = mask >> shift;
      return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / max);
    };
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        out.Row(y)[x] = channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
                        channel(p, image->blue_mask);
      }
    XDestroyImage(image);
    return out;
  }

  // What a window manager sends when the user closes the window.
  void RequestClose() const {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &e);
    XFlush(display);
  }

  // The Return key pressed and released in the window, as events sent to it.
  void PressReturn() const {
    XEvent e{};
    e.xkey.display = display;
    e.xkey.window = window;
    e.xkey.root = DefaultRootWindow(display);
    e.xkey.keycode = XKeysymToKeycode(display, XK_Return);
    e.xkey.same_screen = True;
    e.xkey.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, &e);
    e.xkey.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, &e);
    XFlush(display);
  }

  // What a window manager does when the user drags the window's edge.
  void Resize(int width, int height) const {
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
  }
};

// The top-level window named `name` on the screen of `display`, if there is one.
inline XWindow FindWindow(::Display* display, const std::string& name) {
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  XWindow found;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return found;
  for (unsigned i = 0; i < count && found.window == 0; ++i) {
    XWindow w{display, children[i]};
    if (w.Name() == name) found = w;
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Waits until `ready` holds, for at most `seconds`; then its last answer.
template <class F>
bool Eventually(F&& ready, int seconds = 20) {
  using Clock = std::chrono::steady_clock;
  for (const auto give_up = Clock::now() + std::chrono::seconds(seconds); Clock::now() < give_up;) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ready();
}

// The top-level window named `name` once it is on the screen; none when it does not come in
// time.
inline XWindow WaitForWindow(::Display* display, const std::string& name) {
  XWindow window;
  Eventually([&] {
    window = FindWindow(display, name);
    return window.window != 0 && window.Viewable();
  });
  return window;
}

}  // namespace platform_test
