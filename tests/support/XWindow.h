// What the X server holds of a window, read back through Xlib: its name, place, size, icon and
// pixels, and the requests a window manager would send it (close, resize); and a way to wait
// for what a test needs to see, by the server's events.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/graphics/Surface.h"

namespace platform_test {

// A connection of the test's own to an X server, closed with the object (after whatever waits
// on it, made later, is gone).
class TXConnection {
 public:
  explicit TXConnection(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
  ~TXConnection() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  TXConnection(const TXConnection&) = delete;
  TXConnection& operator=(const TXConnection&) = delete;
  bool Open() const { return display_ != nullptr; }
  operator ::Display*() const { return display_; }

 private:
  ::Display* display_;
};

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

// The window named `name` on the screen of `display`, if there is one; a window manager's
// frames are looked into.
inline XWindow FindWindow(::Display* display, const std::string& name, ::Window under = 0) {
  if (under == 0) under = DefaultRootWindow(display);
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  XWindow found;
  if (XQueryTree(display, under, &root, &parent, &children, &count) == 0) return found;
  for (unsigned i = 0; i < count && found.window == 0; ++i) {
    XWindow w{display, children[i]};
    if (w.Name() == name) found = w;
  }
  for (unsigned i = 0; i < count && found.window == 0; ++i)
    found = FindWindow(display, name, children[i]);
  if (children != nullptr) XFree(children);
  return found;
}

// Waits for what a test needs to see on an X server, by the events of a connection of the
// test's own: `ready` is asked again whenever the connection receives an event (a window
// created, mapped, renamed, resized or drawn in, a property changed), until it holds or the
// time is up. It follows the root window's children and properties, and each window given to
// Follow.
class TXWatch {
 public:
  explicit TXWatch(::Display* display) : display_(display) {
    // Windows of other programs come and go while they are looked at: an error about one that
    // is gone is no fault of the test's.
    previous_watch_ = std::exchange(Watched(), this);
    previous_handler_ = XSetErrorHandler(Tolerate);
    XSelectInput(display_, DefaultRootWindow(display_),
                 SubstructureNotifyMask | PropertyChangeMask);
    if (!XDamageQueryExtension(display_, &damage_event_, &damage_error_)) damage_event_ = -1;
    // Windows made before the watch began are followed too.
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) Select(children[i]);
      if (children != nullptr) XFree(children);
    }
    XSync(display_, False);
  }
  // The damage objects go with their windows or with the connection: a window may be gone by
  // now, and destroying its damage would be an error.
  ~TXWatch() {
    XSync(display_, False);
    XSetErrorHandler(previous_handler_);
    Watched() = previous_watch_;
  }
  TXWatch(const TXWatch&) = delete;
  TXWatch& operator=(const TXWatch&) = delete;

  // Also the window's pixels: a drawing in it is an event.
  void Follow(::Window window) {
    Select(window);
    for (const auto& [w, damage] : damages_)
      if (w == window) return;
    // Every drawing is reported, without asking again: a window may go before it is asked.
    if (damage_event_ >= 0)
      damages_.emplace_back(window, XDamageCreate(display_, window, XDamageReportRawRectangles));
    XSync(display_, False);
  }

  template <class F>
  bool Until(F&& ready, int milliseconds = 20000) {
    using Clock = std::chrono::steady_clock;
    const auto give_up = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!ready()) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count();
      if (left <= 0 || !Next(static_cast<int>(left))) return ready();
    }
    return true;
  }

  // Handles the next event, waiting up to `milliseconds` for one; false when none came.
  bool Next(int milliseconds) {
    if (XPending(display_) == 0) {
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      if (poll(&connection, 1, milliseconds) <= 0) return false;
      if (XPending(display_) == 0) return true;  // something arrived that was no event
    }
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == CreateNotify) Select(event.xcreatewindow.window);
    if (damage_event_ >= 0 && event.type == damage_event_ + XDamageNotify) ++drawn_;
    return true;
  }
  // The drawings seen in the followed windows so far.
  int Drawn() const { return drawn_; }

 private:
  void Select(::Window window) {
    XSelectInput(display_, window, StructureNotifyMask | PropertyChangeMask);
  }
  static TXWatch*& Watched() {
    static TXWatch* watched = nullptr;
    return watched;
  }
  static int Tolerate(::Display* display, XErrorEvent* error) {
    const TXWatch* watch = Watched();
    const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable ||
                      error->error_code == BadMatch ||
                      (watch != nullptr && watch->damage_event_ >= 0 &&
                       error->error_code == watch->damage_error_ + BadDamage);
    if (watch != nullptr && display == watch->display_ && gone) return 0;
    return watch != nullptr && watch->previous_handler_ != nullptr
               ? watch->previous_handler_(display, error)
               : 0;
  }

  ::Display* display_;
  TXWatch* previous_watch_ = nullptr;
  int (*previous_handler_)(::Display*, XErrorEvent*) = nullptr;
  int damage_event_ = -1;
  int damage_error_ = 0;
  std::vector<std::pair<::Window, Damage>> damages_;
  int drawn_ = 0;
};

// The top-level window named `name` once it is on the screen; none when it does not come in
// time.
inline XWindow WaitForWindow(::Display* display, const std::string& name) {
  TXWatch watch(display);
  XWindow window;
  watch.Until([&] {
    window = FindWindow(display, name);
    return window.window != 0 && window.Viewable();
  });
  return window;
}

}  // namespace platform_test
