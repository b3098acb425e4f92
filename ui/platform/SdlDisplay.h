// TSdlDisplay: the display driver on SDL2 (X11 or Wayland). It opens SDL's video subsystem,
// makes TSdlWindows, and waits on the display connection itself, with a deadline to the
// nanosecond (on X11 and Wayland; elsewhere on SDL's wait, to the millisecond), together with
// the descriptors the program watches and the image connection of a window whose put waits;
// then it hands SDL's events to the windows they are for. Internal to the platform layer.
#pragma once

#include <poll.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "NativeWindow.h"
#include "ui/forms/Input.h"
#include "ui/forms/WindowDriver.h"

union SDL_Event;

namespace ui {

class TSdlWindow;
class TPointerGrab;
class TX11Cursors;

class TSdlDisplay : public TDisplayDriver {
 public:
  // Opens the display. Raises rtl::EOutOfResources, naming the reason, when there is none to
  // open, and rtl::EInvalidOperation while another display is open.
  TSdlDisplay();
  ~TSdlDisplay() override;
  TSdlDisplay(const TSdlDisplay&) = delete;
  TSdlDisplay& operator=(const TSdlDisplay&) = delete;

  TScreenMetrics ScreenMetrics() const override { return screen_; }
  std::unique_ptr<TWindowDriver> OpenWindow(const TWindowRequest& request,
                                            TWindowEvents& events) override;
  bool WindowManager() const override { return window_manager_; }
  std::uint64_t Now() override;
  void Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
            std::vector<bool>& ready, TDisplayEvents& host) override;

  // A window came or goes (TSdlWindow's own calls).
  void Opened(TSdlWindow& window);
  void Closed(TSdlWindow& window);
  // The cursor shapes of the X display; null on other video drivers.
  TX11Cursors* Cursors() const { return cursors_.get(); }
  // Pointer events from anywhere come to `window` (a grab of our own on X11; while a button is
  // held the server refuses it, and SDL's own capture, for the window with the keyboard, has
  // the pointer), or no longer.
  void Capture(TSdlWindow& window, bool captured);

 private:
  // Waits on the display connection's descriptor and `fds` together, to the nanosecond; true
  // when the connection has something to read, or a signal ended the wait.
  bool WaitOnConnection(std::optional<std::uint64_t> wait, std::span<const int> fds,
                        std::vector<bool>& ready);
  // Where the driver's connection is not known: SDL's own wait, to the millisecond.
  void WaitOnSdl(std::optional<std::uint64_t> wait, std::span<const int> fds,
                 std::vector<bool>& ready);
  void Dispatch(const SDL_Event& event, TDisplayEvents& host);
  // A pointer message of SDL's for no window of its (the pointer outside them while SDL's
  // capture failed): to the captured window, at the pointer's place.
  void DeliverOutside(TPointerMessage message);
  TSdlWindow* WindowOf(std::uint32_t id) const;
  bool IsOpen(const TSdlWindow* window) const;

  TScreenMetrics screen_;
  bool window_manager_ = false;
  std::vector<TSdlWindow*> windows_;  // open, oldest first
  TNativeWindow connection_;          // the display connection, from a window on it
  std::unique_ptr<TX11Cursors> cursors_;
  std::unique_ptr<TPointerGrab> grab_;  // X11
  TSdlWindow* captured_ = nullptr;
  std::vector<pollfd> polled_;
  std::uint64_t last_pump_ = 0;     // on the Now clock
  std::uint64_t settle_until_ = 0;  // SDL may hold back what it read until then (Now clock)
  std::array<void (*)(int), 2> sdl_signals_{};  // SIGINT's and SIGTERM's handlers, SDL's
  bool cursor_taken_ = false;                   // SDL put its cursor on the windows in this round
};

}  // namespace ui
