#include "X11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <errno.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Last, as it defines min and max.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace ui::x11 {
namespace {

// The resolution a resource names ("120", "96.0"); 0 for anything else.
int ParseDpi(const char* text) {
  if (text == nullptr) return 0;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  if (end == text || errno != 0 || !(value >= 1 && value <= 10000)) return 0;
  return static_cast<int>(std::lround(value));
}

int XftDpi(XDisplay* display) {
  const char* resources = XResourceManagerString(display);
  if (resources == nullptr) return 0;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  if (db == nullptr) return 0;
  char* type = nullptr;
  XrmValue value{};
  int dpi = 0;
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
    dpi = ParseDpi(value.addr);
  XrmDestroyDatabase(db);
  return dpi;
}

int PhysicalDpi(XDisplay* display) {
  const int screen = DefaultScreen(display);
  const int mm = DisplayWidthMM(display, screen);
  if (mm <= 0) return 0;
  return static_cast<int>(std::lround(DisplayWidth(display, screen) * 25.4 / mm));
}

// The window a property of `window` names, when it has one.
std::optional<Window> WindowProperty(XDisplay* display, Window window, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<Window> found;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 32 && count == 1)
    found = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  if (data != nullptr) XFree(data);
  return found;
}

// What the handlers found, for the loop to read.
std::vector<XWindowId> gone;
XErrorHandler previous_handler = nullptr;
XIOErrorHandler previous_io_handler = nullptr;
int installed = 0;

int NoteError(XDisplay* /*display*/, XErrorEvent* error) {
  // A request about a window that is gone: SDL's own wake-up events for a closed window, or
  // our window destroyed by another client. Neither is worth dying for.
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    if (gone.size() < 64) gone.push_back(error->resourceid);
    return 0;
  }
  // Anything else is a fault of ours; the program goes on, saying so in one line.
  std::fprintf(stderr, "%s: the display refused a request (error %d, request %d.%d)\n",
               program_invocation_short_name, error->error_code, error->request_code,
               error->minor_code);
  return 0;
}

int ConnectionLost(XDisplay* display) {
  std::fprintf(stderr, "%s: lost the connection to the display %s\n", program_invocation_short_name,
               XDisplayString(display));
  std::fflush(stderr);
  // Xlib ends the process when this returns; nothing of the program may run on a dead link.
  std::_Exit(1);
}

TScreenInfo ReadScreen(XDisplay* display) {
  TScreenInfo info;
  const int screen = DefaultScreen(display);
  info.width = DisplayWidth(display, screen);
  info.height = DisplayHeight(display, screen);
  info.pixels_per_inch = XftDpi(display);
  if (info.pixels_per_inch == 0) info.pixels_per_inch = PhysicalDpi(display);
  // EWMH: the root names a window that names itself; the manager's own check window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  if (auto w = WindowProperty(display, DefaultRootWindow(display), check)) {
    // The property's window may be gone (a manager that died): errors are noted, not fatal.
    info.window_manager = WindowProperty(display, *w, check) == w;
  }
  return info;
}

}  // namespace

std::optional<TScreenInfo> ReadScreenOf() {
  XDisplay* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::nullopt;
  TScreenInfo info = ReadScreen(display);
  XCloseDisplay(display);
  return info;
}

void LetManagerPlace(XDisplay* display, XWindowId window) {
  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr) return;
  long supplied = 0;
  XGetWMNormalHints(display, window, hints, &supplied);
  hints->flags &= ~(USPosition | PPosition);
  XSetWMNormalHints(display, window, hints);
  XFree(hints);
}

void FlushRequests(XDisplay* display) {
  // The output buffer is part of the Display that extensions of Xlib build on.
  if (display->bufptr != display->buffer) XFlush(display);
}

void InstallErrorHandlers() {
  if (installed++ > 0) return;
  previous_handler = XSetErrorHandler(NoteError);
  previous_io_handler = XSetIOErrorHandler(ConnectionLost);
}

void RemoveErrorHandlers() {
  if (installed == 0 || --installed > 0) return;
  XSetErrorHandler(previous_handler);
  XSetIOErrorHandler(previous_io_handler);
  gone.clear();
}

bool ReportedGone(XWindowId window) {
  for (XWindowId w : gone)
    if (w == window) return true;
  return false;
}

bool AnyReportedGone() {
  return !gone.empty();
}

void ForgetGone() {
  gone.clear();
}

}  // namespace ui::x11
