// TWaylandDisplay: the display driver on a Wayland compositor. It binds what windows need
// (wl_compositor, wl_shm, xdg_wm_base, a seat and an output), makes TWaylandWindows, and waits
// on the connection together with the descriptors the program watches, to the nanosecond. What
// the compositor says is noted while libwayland dispatches it and handed to the windows' events
// afterwards, each through TMessageLoop::Guarded: no exception of a handler crosses libwayland.
// Internal to the Wayland layer.
#pragma once

#include <poll.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/forms/WindowDriver.h"

struct libdecor;
struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_shm;
struct xdg_wm_base;

namespace ui {

class TWaylandSeat;
class TWaylandWindow;

class TWaylandDisplay : public TDisplayDriver {
 public:
  // Connects to the compositor WAYLAND_DISPLAY names. Raises rtl::EOutOfResources, naming the
  // reason, when there is none or it lacks what windows need.
  TWaylandDisplay();
  ~TWaylandDisplay() override;
  TWaylandDisplay(const TWaylandDisplay&) = delete;
  TWaylandDisplay& operator=(const TWaylandDisplay&) = delete;

  TScreenMetrics ScreenMetrics() const override { return screen_; }
  std::unique_ptr<TWindowDriver> OpenWindow(const TWindowRequest& request,
                                            TWindowEvents& events) override;
  // A compositor places the windows and changes their states.
  bool WindowManager() const override { return true; }
  std::uint64_t Now() override;
  void Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
            std::vector<bool>& ready, TDisplayEvents& host) override;

  wl_display* Connection() const { return display_; }
  wl_compositor* Compositor() const { return compositor_; }
  wl_shm* Shm() const { return shm_; }
  xdg_wm_base* WmBase() const { return wm_base_; }
  // Decorations for the toplevels where the compositor draws none; null when there are none.
  libdecor* Decorations() const { return decor_; }
  // The seat (pointer and keyboard); null where the compositor has none.
  TWaylandSeat* Seat() const { return seat_.get(); }

  // A window came or goes (TWaylandWindow's own calls).
  void Opened(TWaylandWindow& window);
  void Closed(TWaylandWindow& window);
  bool IsOpen(const TWaylandWindow* window) const;
  const std::vector<TWaylandWindow*>& Windows() const { return windows_; }
  // The window a popup of `kind` (wkMenu, wkHint) opens on: a menu on the newest menu level
  // open, else on the toplevel the pointer or the keyboard is in, else the newest toplevel.
  TWaylandWindow* PopupParent(TWindowKind kind) const;

  // Hands `event` to the window's events once the dispatch is done, while it is open.
  void Post(TWaylandWindow& window, std::function<void(TWindowEvents&)> event);
  // Hands a pointer message of `window`'s to the window that has the capture as it is
  // delivered, in its coordinates, or else to `window`.
  void PostPointer(TWaylandWindow& window, const TPointerMessage& message);
  // Pointer events of the program's other windows come to `window` until released.
  void Capture(TWaylandWindow& window, bool captured);

 private:
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
  static void OutputMode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width,
                         std::int32_t height, std::int32_t refresh);
  static void OutputGeometry(void* data, wl_output* output, std::int32_t x, std::int32_t y,
                             std::int32_t physical_width, std::int32_t physical_height,
                             std::int32_t subpixel, const char* make, const char* model,
                             std::int32_t transform);
  void Disconnect();
  // Sends what waits for the compositor; false while its socket takes no more.
  bool Flush();
  // The connection failed: the program ends as on X11, with one line and exit code 1.
  [[noreturn]] void Lost() const;
  // The keyboard went from one of our toplevels to another, or to another program: their
  // events say so (a menu level or a hint that gets the keyboard counts as its toplevel's).
  void FollowFocus();
  void Deliver(TDisplayEvents& host);
  void DeliverPointer(TWaylandWindow& window, TPointerMessage message);

  wl_display* display_ = nullptr;
  std::string name_;  // as WAYLAND_DISPLAY gives it, for messages
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  xdg_wm_base* wm_base_ = nullptr;
  wl_output* output_ = nullptr;
  libdecor* decor_ = nullptr;
  std::unique_ptr<TWaylandSeat> seat_;
  int physical_width_ = 0;  // mm
  TScreenMetrics screen_;

  std::vector<TWaylandWindow*> windows_;  // open, oldest first
  TWaylandWindow* captured_ = nullptr;
  TWaylandWindow* focused_ = nullptr;  // the toplevel with the keyboard, as last told
  struct TPosted {
    TWaylandWindow* window;
    std::function<void(TWindowEvents&)> event;
    std::optional<TPointerMessage> pointer;  // instead of the event: routed as it is delivered
  };
  std::vector<TPosted> posted_;
  std::vector<std::vector<TPosted>*> delivering_;  // the batches being delivered, innermost last
  std::vector<pollfd> polled_;
};

}  // namespace ui
