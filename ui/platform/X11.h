// What the window system asks of X11 directly, where SDL does not tell: the screen's resolution,
// whether a window manager runs, the errors and the end of the display connection. Internal to the
// platform layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct _XDisplay;

namespace ui::x11 {

using XDisplay = _XDisplay;
using XWindowId = unsigned long;

// The screen of a display, as far as the server tells.
struct TScreenInfo {
  int width = 0;
  int height = 0;
  // The Xft.dpi resource where it is set, else the screen's physical size, else 0 (unknown).
  int pixels_per_inch = 0;
  // A window manager that follows the desktop conventions (EWMH) runs.
  bool window_manager = false;
};
// Opens a connection of its own to $DISPLAY for a look; nothing when it cannot be opened.
std::optional<TScreenInfo> ReadScreenOf();

// Takes the place out of a window's size hints before it is first mapped, so that a window
// manager places it as it places new windows; SDL always asks for a place.
void LetManagerPlace(XDisplay* display, XWindowId window);

// Sends the requests Xlib holds for the server, when it holds any. XFlush would also read the
// connection, every time.
void FlushRequests(XDisplay* display);

// Installs the process's X error handlers (before SDL opens its connections, so that SDL puts
// them back when it closes them). Errors about windows that no longer exist are noted, not
// fatal; the display connection lost ends the program with a one-line message and exit code 1.
void InstallErrorHandlers();
void RemoveErrorHandlers();
// True once an error said that `window` does not exist (it was destroyed from outside), and
// once one said it of any window.
bool ReportedGone(XWindowId window);
bool AnyReportedGone();
// Forgets the windows reported gone.
void ForgetGone();

}  // namespace ui::x11
