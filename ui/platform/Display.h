#pragma once

#include <cstdint>
#include <memory>

namespace ui {

class TWindowHost;

/// The session asks for Wayland, by the convention SDL's programs follow: SDL_VIDEODRIVER names
/// wayland first, or, where it is unset, WAYLAND_DISPLAY is set and DISPLAY is not.
bool WaylandSession();

/// The window system of the desktop the program runs on. While a TDisplay lives, the window host
/// (WindowHost.h) shows the program's windows on the desktop: on a Wayland compositor through the
/// Wayland layer's own driver (ui/wayland) where the session is a Wayland one (WaylandSession),
/// else through SDL on X11 (TSdlDisplay). TApplication::Run shows the main form in a window of
/// the desktop and runs the message loop, message boxes, hints and menus are drawn by our canvas
/// in windows of the desktop, and Screen() tells the display's size and resolution. A program
/// makes one before TApplication::Run, which raises rtl::EInvalidOperation without a window
/// system.
class TDisplay {
 public:
  /// Opens the display (the compositor, or SDL's video subsystem) and installs the window host on
  /// it. Raises rtl::EOutOfResources, naming the reason, when there is no display to open, and
  /// rtl::EInvalidOperation while another window system is installed (checked before the display
  /// opens, so the one installed keeps working).
  TDisplay();
  /// Leaves the application without a window system and closes the display.
  ~TDisplay();
  TDisplay(const TDisplay&) = delete;
  TDisplay& operator=(const TDisplay&) = delete;

  /// The window host on this display, owned by it.
  TWindowHost& Host() const { return *host_; }
  /// The SDL window id of the main form's window while Run runs; 0 otherwise (and on Wayland).
  std::uint32_t MainWindowId() const;
  /// The updates of the main form's window so far, while Run runs; 0 otherwise.
  std::uint64_t MainWindowPresents() const;

 private:
  std::unique_ptr<TWindowHost> host_;
};

}  // namespace ui
