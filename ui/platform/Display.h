// TDisplay: the window system, on SDL2. While a TDisplay lives, TApplication::Run shows the main
// form in a window of the desktop and runs the message loop (TMessageLoop), message boxes are
// drawn by our canvas in windows of the desktop, and Screen() tells the display's size and
// resolution.
//
// The loop waits on the display connection itself, with a deadline to the nanosecond (on X11
// and Wayland; elsewhere on SDL's wait, to the millisecond), together with the descriptors the
// program watches.
#pragma once

#include <cstdint>
#include <memory>

namespace ui {

class TDisplay {
 public:
  // Opens the display (SDL's video subsystem) and installs the window system. Raises
  // rtl::EOutOfResources, naming the reason, when there is no display to open, and
  // rtl::EInvalidOperation while another window system is installed.
  TDisplay();
  // Puts back the message box hook found and leaves the application without a window system.
  ~TDisplay();
  TDisplay(const TDisplay&) = delete;
  TDisplay& operator=(const TDisplay&) = delete;

  // The SDL window id of the main form's window while Run runs; 0 otherwise.
  std::uint32_t MainWindowId() const;
  // The updates of the main form's window so far, while Run runs; 0 otherwise.
  std::uint64_t MainWindowPresents() const;

 private:
  class TSystem;
  std::unique_ptr<TSystem> system_;
};

}  // namespace ui
