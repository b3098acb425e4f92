// TDisplay: the window system, on SDL2. While a TDisplay lives, TApplication::Run shows the main
// form in a window of the desktop and runs the message loop, and message boxes (MessageDlg, the
// application's error box) are the window system's own.
//
// The message loop runs on the thread that called Run. Each round it repaints what the form
// has marked and shows what changed (one update of the window), waits for the window's events
// no longer than until the next timer is due, handles them (a resize resizes the form, an
// expose repaints it, closing ends the loop), then delivers the due timer ticks.
#pragma once

#include <cstdint>
#include <memory>

namespace ui {

class TDisplay {
 public:
  // Opens the display (SDL's video subsystem) and installs the window system. Raises
  // rtl::EOutOfResources, naming the reason, when there is no display to open, and
  // rtl::EInvalidOperation while another TDisplay lives.
  TDisplay();
  // Puts back the message box hook found and leaves the application without a window system.
  ~TDisplay();
  TDisplay(const TDisplay&) = delete;
  TDisplay& operator=(const TDisplay&) = delete;

  // The SDL window id of the main form's window while Run runs; 0 otherwise.
  std::uint32_t MainWindowId() const;

 private:
  class TSystem;
  std::unique_ptr<TSystem> system_;
};

}  // namespace ui
