#include "SdlDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "PointerGrab.h"
#include "SdlInput.h"
#include "SdlWindow.h"
#include "X11.h"
#include "X11Cursors.h"
#include "rtl/Exceptions.h"
#include "ui/forms/MessageLoop.h"

namespace ui {
namespace {

bool display_open = false;  // one display at a time: SDL's video subsystem is process-wide

// How long SDL's own timed work may wait while the display connection says nothing.
constexpr std::uint64_t kQuietPump = 100'000'000;  // ns
// How long after the connection last had events SDL may still hold some back: it applies a
// focus change 200 ms after it read it.
constexpr std::uint64_t kSettle = 400'000'000;  // ns

// The handlers of SIGINT and SIGTERM as they are now.
std::array<void (*)(int), 2> SignalHandlers() {
  std::array<void (*)(int), 2> handlers{};
  const int signals[] = {SIGINT, SIGTERM};
  for (std::size_t i = 0; i < handlers.size(); ++i) {
    struct sigaction current {};
    if (::sigaction(signals[i], nullptr, &current) == 0) handlers[i] = current.sa_handler;
  }
  return handlers;
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

std::string OpenFailure() {
  std::string message = "Cannot open the display";
  if (IsSet("DISPLAY")) message += std::string(" ") + std::getenv("DISPLAY");
  return message + ": " + SDL_GetError();
}

// The video drivers that put windows on a desktop, as far as the environment names one. SDL
// alone would settle for an off-screen driver when there is none, and the program would run
// unseen. An SDL_VIDEODRIVER of the user's choice is taken as it is.
std::string DesktopDrivers() {
  std::string drivers;
  if (IsSet("DISPLAY")) drivers = "x11";
  if (IsSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

}  // namespace

TSdlDisplay::TSdlDisplay() {
  if (display_open) throw rtl::EInvalidOperation("A display is already open");
  if (!IsSet("SDL_VIDEODRIVER")) {
    const std::string drivers = DesktopDrivers();
    if (drivers.empty())
      throw rtl::EOutOfResources(
          "Cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  // Closing a box must not end the program; closing the main window does, by the loop.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A click that gives a window the focus reaches the control under the pointer as well;
  // SDL would drop a click that comes within moments of the focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A desktop program leaves the screen saver to the user (SDL, made for games, holds it off).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  x11::InstallErrorHandlers();
  // SDL turns SIGINT and SIGTERM into a quit event, which the loop takes as closing the
  // window: the program then ends as it does when the window is closed.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    x11::RemoveErrorHandlers();
    throw rtl::EOutOfResources(OpenFailure());
  }
  display_open = true;
  sdl_signals_ = SignalHandlers();
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver == "x11") {
    // The window surface goes straight to the X server (shared memory) instead of through an
    // OpenGL texture, which without a GPU is rendered in software at many times the cost.
    // Elsewhere (Wayland) SDL has no other way to a window surface than a texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL set handlers of its own while it opened its connections.
    x11::RemoveErrorHandlers();
    x11::InstallErrorHandlers();
    // A window destroyed by another client is known by its DestroyNotify.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (const auto screen = x11::ReadScreenOf()) {
      screen_ = TScreenMetrics{screen->width, screen->height, screen->pixels_per_inch};
      window_manager_ = screen->window_manager;
    }
  } else {
    SDL_Rect bounds{};
    float dpi = 0;
    SDL_GetDisplayBounds(0, &bounds);
    if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0) dpi = 0;
    screen_ = TScreenMetrics{bounds.w, bounds.h, static_cast<int>(dpi + 0.5f)};
    window_manager_ = true;  // a compositor places windows
  }
}

TSdlDisplay::~TSdlDisplay() {
  grab_.reset();
  cursors_.reset();
  FreeCursorShapes();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  x11::RemoveErrorHandlers();
  display_open = false;
}

std::unique_ptr<TWindowDriver> TSdlDisplay::OpenWindow(const TWindowRequest& request,
                                                       TWindowEvents& events) {
  return std::make_unique<TSdlWindow>(*this, request, events);
}

void TSdlDisplay::Opened(TSdlWindow& window) {
  windows_.push_back(&window);
  if (connection_.fd >= 0) return;
  connection_ = NativeWindowOf(window.Window());
  if (connection_.x11 != nullptr && cursors_ == nullptr) {
    cursors_ = std::make_unique<TX11Cursors>(connection_.x11);
    grab_ = std::make_unique<TPointerGrab>(XDisplayString(connection_.x11));
  }
}

void TSdlDisplay::Closed(TSdlWindow& window) {
  std::erase(windows_, &window);
  if (captured_ == &window) Capture(window, false);
  if (!windows_.empty()) return;
  // Events left for the windows (and the quit that ended the loop) are not meant for a later
  // loop; the connection is known again from the next window.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  x11::ForgetGone();
  connection_ = TNativeWindow{};
}

void TSdlDisplay::Capture(TSdlWindow& window, bool captured) {
  if (captured) {
    captured_ = &window;
    // While a button is held SDL has the pointer (for the window with the keyboard), and a
    // grab of ours would keep the release from it.
    if (SDL_GetMouseState(nullptr, nullptr) != 0) return;
    if (grab_ != nullptr && window.XWindow() != 0)
      grab_->Grab(static_cast<std::uint32_t>(window.XWindow()));
    else
      SDL_CaptureMouse(SDL_TRUE);
    return;
  }
  if (captured_ != &window) return;
  captured_ = nullptr;
  if (grab_ != nullptr)
    grab_->Release();
  else
    SDL_CaptureMouse(SDL_FALSE);
}

void TSdlDisplay::DeliverOutside(TPointerMessage message) {
  if (captured_ == nullptr) return;
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  const TRect client = captured_->Client();
  message.x = x - client.Left;
  message.y = y - client.Top;
  captured_->Events().Pointer(message);
}

std::uint64_t TSdlDisplay::Now() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

void TSdlDisplay::Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
                       std::vector<bool>& ready, TDisplayEvents& host) {
  ::Display* x11 = connection_.x11;
  // What was asked of the server goes out first.
  if (x11 != nullptr) x11::FlushRequests(x11);
  if (connection_.wayland != nullptr) wl_display_flush(connection_.wayland);
  // Events already read, by SDL or by Xlib, wait for no one.
  const bool queued = x11 != nullptr && XEventsQueued(x11, QueuedAlready) > 0;
  std::optional<std::uint64_t> wait;
  if (queued || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) {
    wait = 0;
  } else if (deadline) {
    const std::uint64_t now = Now();
    wait = *deadline > now ? *deadline - now : 0;
  }
  // While SDL may hold back a focus change, or a SIGINT or SIGTERM its handlers caught while the
  // loop was busy, the wait ends in time to ask it again.
  std::optional<bool> sdl_handlers;  // looked at once a round at most, where it matters
  const auto sdl_handles_signals = [&] {
    if (!sdl_handlers) sdl_handlers = SignalHandlers() == sdl_signals_;
    return *sdl_handlers;
  };
  if (x11 != nullptr) {
    const std::uint64_t now = Now();
    const std::uint64_t next = last_pump_ + kQuietPump;
    const std::uint64_t until = next > now ? next - now : 0;
    if ((!wait || *wait > until) && (now < settle_until_ || sdl_handles_signals())) wait = until;
  }
  bool pump = true;
  if (connection_.fd >= 0) {
    pump = WaitOnConnection(wait, fds, ready) || queued || x11 == nullptr;
  } else {
    WaitOnSdl(wait, fds, ready);
  }
  // On X11 SDL is asked for events when the connection has some (each time it looks, it reads
  // the connection four times), and for its own timed work: every kQuietPump for a while after
  // events (a focus change it holds back), and while its handlers of SIGINT and SIGTERM are in
  // place, on rounds kQuietPump apart (a signal that came while the loop was busy becomes a
  // quit only when SDL is asked). A program that handles those signals itself is left
  // unasked while nothing happens. Elsewhere (Wayland's key repeat is SDL's own timer) SDL is
  // asked on every round.
  const std::uint64_t now = Now();
  if (pump) settle_until_ = now + kSettle;
  const bool due = now - last_pump_ >= kQuietPump;
  if (pump || (due && (now < settle_until_ || sdl_handles_signals()))) {
    SDL_PumpEvents();
    last_pump_ = now;
  }
  // Nothing that may draw runs while the server reads pixels where a form draws them.
  for (TSdlWindow* window : windows_)
    if (window->PixelsInUse()) TMessageLoop::Guarded([window] { window->Events().PixelsInUse(); });
  cursor_taken_ = false;
  SDL_Event event;
  while (!host.Over() &&
         SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
    TMessageLoop::Guarded([&] { Dispatch(event, host); });
  // What the grab of our own read, to the window it is for, in its coordinates.
  if (grab_ != nullptr && grab_->Active())
    grab_->Read([&](const TPointerMessage& message, TPoint screen) {
      if (host.Over() || captured_ == nullptr) return;
      TPointerMessage m = message;
      const TRect client = captured_->Client();
      m.x = screen.X - client.Left;
      m.y = screen.Y - client.Top;
      TSdlWindow* window = captured_;
      TMessageLoop::Guarded([&] { window->Events().Pointer(m); });
    });
  // Most rounds have neither. A handler may close windows: each is looked for again.
  if (!cursor_taken_ && !x11::AnyReportedGone()) return;
  const std::vector<TSdlWindow*> windows = windows_;
  for (TSdlWindow* window : windows) {
    if (!IsOpen(window)) continue;
    if (cursor_taken_) window->RestoreCursor();
    // The X server said that the window no longer exists: it ends like a close.
    if (window->XWindow() != 0 && x11::ReportedGone(window->XWindow()))
      TMessageLoop::Guarded([window] { window->Events().CloseRequested(); });
  }
}

bool TSdlDisplay::WaitOnConnection(std::optional<std::uint64_t> wait, std::span<const int> fds,
                                   std::vector<bool>& ready) {
  polled_.assign(1, pollfd{connection_.fd, POLLIN, 0});
  for (int fd : fds) polled_.push_back(pollfd{fd, POLLIN, 0});
  // A put that waits for the server wakes the loop once the server has read the last one.
  for (const TSdlWindow* window : windows_)
    if (window->PutWaitsOn() >= 0) polled_.push_back(pollfd{window->PutWaitsOn(), POLLIN, 0});
  // Pointer events of the grab of our own come on its connection.
  if (grab_ != nullptr && grab_->Descriptor() >= 0)
    polled_.push_back(pollfd{grab_->Descriptor(), POLLIN, 0});
  timespec ts{};
  if (wait) {
    ts.tv_sec = static_cast<time_t>(*wait / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(*wait % 1'000'000'000);
  }
  // A signal (SIGINT) ends the wait; SDL's pump then makes a quit event of it.
  const int result = ppoll(polled_.data(), polled_.size(), wait ? &ts : nullptr, nullptr);
  if (result < 0) return errno == EINTR;
  if (result == 0) return false;
  for (std::size_t i = 0; i < fds.size(); ++i)
    ready[i] = (polled_[i + 1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
  return polled_[0].revents != 0;
}

void TSdlDisplay::WaitOnSdl(std::optional<std::uint64_t> wait, std::span<const int> fds,
                            std::vector<bool>& ready) {
  // Watched descriptors are looked at every millisecond while it waits.
  constexpr std::uint64_t kMillisecond = 1'000'000;
  const std::uint64_t until = wait ? Now() + *wait : std::numeric_limits<std::uint64_t>::max();
  polled_.clear();
  for (int fd : fds) polled_.push_back(pollfd{fd, POLLIN, 0});
  while (true) {
    const std::uint64_t now = Now();
    const std::uint64_t left = until > now ? until - now : 0;
    std::uint64_t ms = (left + kMillisecond - 1) / kMillisecond;
    if (!fds.empty()) ms = std::min<std::uint64_t>(ms, 1);
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<std::uint64_t>(
                                          ms, std::numeric_limits<int>::max()))) == 1)
      break;
    if (!fds.empty() && poll(polled_.data(), polled_.size(), 0) > 0) {
      for (std::size_t i = 0; i < fds.size(); ++i)
        ready[i] = (polled_[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
      break;
    }
    if (Now() >= until) break;
  }
}

TSdlWindow* TSdlDisplay::WindowOf(std::uint32_t id) const {
  for (TSdlWindow* w : windows_)
    if (w->Id() == id) return w;
  return nullptr;
}

bool TSdlDisplay::IsOpen(const TSdlWindow* window) const {
  return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

void TSdlDisplay::Dispatch(const SDL_Event& event, TDisplayEvents& host) {
  if (event.type == SDL_QUIT) {
    host.Quit();
    return;
  }
  if (event.type == SDL_SYSWMEVENT) {
    const SDL_SysWMmsg* msg = event.syswm.msg;
    if (msg == nullptr || msg->subsystem != SDL_SYSWM_X11 ||
        msg->msg.x11.event.type != DestroyNotify)
      return;
    for (TSdlWindow* w : windows_)
      if (w->XWindow() == msg->msg.x11.event.xdestroywindow.window) {
        w->Events().CloseRequested();
        return;
      }
    return;
  }
  TSdlWindow* window = WindowOf(InputWindow(event));
  if (event.type == SDL_WINDOWEVENT) {
    // SDL shows its own cursor on every window whenever the pointer comes or goes.
    if (event.window.event == SDL_WINDOWEVENT_ENTER || event.window.event == SDL_WINDOWEVENT_LEAVE)
      cursor_taken_ = true;
    if (window != nullptr) window->WindowEvent(event);
    if (event.window.event != SDL_WINDOWEVENT_LEAVE || !IsOpen(window)) return;
  }
  if (window == nullptr) {
    if (auto pointer = PointerMessage(event); pointer && pointer->action != paLeave)
      DeliverOutside(*pointer);
    return;
  }
  if (auto pointer = PointerMessage(event)) {
    window->Events().Pointer(*pointer);
    return;
  }
  if (auto key = KeyMessage(event)) window->Events().Key(*key);
}

}  // namespace ui
