#include "ui/platform/Display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "FormWindow.h"
#include "NativeWindow.h"
#include "OwnWindow.h"
#include "SdlInput.h"
#include "X11.h"
#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"
#include "ui/forms/Dialogs.h"
#include "ui/forms/Form.h"
#include "ui/forms/MessageBoxWindow.h"
#include "ui/forms/MessageLoop.h"
#include "ui/forms/Screen.h"

namespace ui {
namespace {

bool display_open = false;  // one display at a time: SDL's video subsystem is process-wide

// How long SDL's own timed work may wait while the display connection says nothing.
constexpr std::uint64_t kQuietPump = 100'000'000;  // ns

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

class TDisplay::TSystem : public TWindowSystem, private TLoopBackend {
 public:
  TSystem() : loop_(*this) {
    if (display_open || TApplication::WindowSystem() != nullptr)
      throw rtl::EInvalidOperation("A display is already open");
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
      const auto screen = x11::ReadScreenOf();
      if (screen) {
        Screen().SetMetrics(screen->width, screen->height, screen->pixels_per_inch);
        window_manager_ = screen->window_manager;
      }
    } else {
      SDL_Rect bounds{};
      float dpi = 0;
      SDL_GetDisplayBounds(0, &bounds);
      if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0) dpi = 0;
      Screen().SetMetrics(bounds.w, bounds.h, static_cast<int>(dpi + 0.5f));
      window_manager_ = true;  // a compositor places windows
    }
    previous_hook_ = SetMessageBoxHook([this](const TMessageBox& box) { return ShowBox(box); });
    TApplication::SetWindowSystem(this);
  }

  ~TSystem() override {
    TApplication::SetWindowSystem(nullptr);
    SetMessageBoxHook(previous_hook_);
    FreeCursorShapes();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    x11::RemoveErrorHandlers();
    Screen().SetMetrics(0, 0, 0);
    display_open = false;
  }

  std::uint32_t MainWindowId() const { return window_ != nullptr ? window_->Id() : 0; }
  std::uint64_t MainWindowPresents() const { return window_ != nullptr ? window_->Presents() : 0; }

  void RunMessageLoop(TApplication& application, TForm& main_form) override {
    // Runs last, once the window is gone: events left for it (and the quit that ended the
    // loop) are not meant for a later loop.
    struct Done {
      TSystem& system;
      ~Done() {
        system.window_ = nullptr;
        system.connection_ = TNativeWindow{};
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        x11::ForgetGone();
      }
    } done{*this};
    TFormWindow window(main_form, application.Icon(), window_manager_, loop_);
    window_ = &window;
    connection_ = NativeWindowOf(window.Window());
    loop_.Run(application);
  }

  bool RunUntil(const std::function<bool()>& done) override { return loop_.RunUntil(done); }

  std::unique_ptr<TOwnWindow> OpenWindow(const TOwnWindowRequest& request,
                                         TOwnWindowClient& client) override {
    auto window = std::make_unique<TOpenWindow>(*this, request, client,
                                                window_ != nullptr ? window_->Window() : nullptr);
    if (connection_.fd < 0) connection_ = NativeWindowOf(window->Window());
    return window;
  }

  void Watch(int fd, std::function<void()> ready) override { loop_.Watch(fd, std::move(ready)); }
  void Unwatch(int fd) override { loop_.Unwatch(fd); }

 private:
  // An own window that the system knows while it is open, for its events.
  class TOpenWindow : public TSdlOwnWindow {
   public:
    TOpenWindow(TSystem& system, const TOwnWindowRequest& request, TOwnWindowClient& client,
                SDL_Window* parent)
        : TSdlOwnWindow(request, client, parent), system_(system) {
      system_.own_.push_back(this);
    }
    ~TOpenWindow() override {
      std::erase(system_.own_, this);
      if (system_.own_.empty() && system_.window_ == nullptr) system_.connection_ = TNativeWindow{};
    }

   private:
    TSystem& system_;
  };

  std::uint64_t Now() override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }

  void Present() override {
    if (window_ != nullptr) window_->Present();
  }

  void Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
            std::vector<bool>& ready) override {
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
    bool pump = true;
    if (connection_.fd >= 0) {
      pump = WaitOnConnection(wait, fds, ready) || queued || x11 == nullptr;
    } else {
      WaitOnSdl(wait, fds, ready);
    }
    // On X11 SDL is asked for events only when the connection has some (each time it looks,
    // it reads the connection four times), and now and then for its own timed work (a focus
    // change it holds back, a signal that came while the loop was busy). Elsewhere (Wayland's
    // key repeat is SDL's own timer) it is asked on every round.
    const std::uint64_t now = Now();
    if (pump || now - last_pump_ >= kQuietPump) {
      SDL_PumpEvents();
      last_pump_ = now;
    }
    SDL_Event event;
    while (!loop_.Over() &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
      TMessageLoop::Guarded([&] { Dispatch(event); });
    if (window_ != nullptr) window_->CheckGone();
  }

  // Waits on the display connection's descriptor and `fds` together, to the nanosecond, and on
  // the connection of the window's image while a present waits for it. True when the display
  // connection has something to read, or a signal ended the wait.
  bool WaitOnConnection(std::optional<std::uint64_t> wait, std::span<const int> fds,
                        std::vector<bool>& ready) {
    polled_.assign(1, pollfd{connection_.fd, POLLIN, 0});
    for (int fd : fds) polled_.push_back(pollfd{fd, POLLIN, 0});
    if (window_ != nullptr && window_->PresentWaitsOn() >= 0)
      polled_.push_back(pollfd{window_->PresentWaitsOn(), POLLIN, 0});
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

  // Where the driver's connection is not known: SDL's own wait, to the millisecond; watched
  // descriptors are then looked at every millisecond while it waits.
  void WaitOnSdl(std::optional<std::uint64_t> wait, std::span<const int> fds,
                 std::vector<bool>& ready) {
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

  TOpenWindow* OwnWindow(std::uint32_t id) const {
    for (TOpenWindow* w : own_)
      if (w->Id() == id) return w;
    return nullptr;
  }
  TOpenWindow* OpenBox() const {
    for (auto it = own_.rbegin(); it != own_.rend(); ++it)
      if ((*it)->Kind() == owBox) return *it;
    return nullptr;
  }

  void Dispatch(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
      loop_.Close();
      return;
    }
    if (event.type == SDL_SYSWMEVENT) {
      if (window_ != nullptr) window_->WindowEvent(event);
      return;
    }
    const std::uint32_t id = InputWindow(event);
    const bool main = window_ != nullptr && id == window_->Id();
    if (event.type == SDL_WINDOWEVENT) {
      if (main) window_->WindowEvent(event);
      if (TOpenWindow* own = OwnWindow(id)) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) own->Client().OwnWindowCloseRequest();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) own->Exposed();
      }
      if (event.window.event != SDL_WINDOWEVENT_LEAVE) return;
    }
    TOpenWindow* box = OpenBox();
    if (auto pointer = PointerMessage(event)) {
      if (TOpenWindow* own = OwnWindow(id))
        own->Client().OwnWindowPointer(*pointer);
      else if (main && box == nullptr && window_->Form() != nullptr)
        window_->Form()->PointerInput(*pointer);
      return;
    }
    if (auto key = KeyMessage(event)) {
      // A box is modal: the keyboard is its own, wherever the focus is.
      if (box != nullptr)
        box->Client().OwnWindowKey(*key);
      else if (TOpenWindow* own = OwnWindow(id))
        own->Client().OwnWindowKey(*key);
      else if (main && window_->Form() != nullptr)
        window_->Form()->KeyInput(*key);
    }
  }

  int ShowBox(const TMessageBox& box) {
    try {
      return TMessageBoxWindow::Show(*this, box);
    } catch (const rtl::EOutOfResources&) {
      return previous_hook_(box);  // no box on this display: the previous way (standard error)
    }
  }

  TMessageLoop loop_;
  TMessageBoxHook previous_hook_;
  TFormWindow* window_ = nullptr;
  std::vector<TOpenWindow*> own_;
  TNativeWindow connection_;  // the display connection, from a window on it
  std::vector<pollfd> polled_;
  std::uint64_t last_pump_ = 0;  // on the Now clock
  bool window_manager_ = false;
};

TDisplay::TDisplay() : system_(std::make_unique<TSystem>()) {}
TDisplay::~TDisplay() = default;

std::uint32_t TDisplay::MainWindowId() const {
  return system_->MainWindowId();
}

std::uint64_t TDisplay::MainWindowPresents() const {
  return system_->MainWindowPresents();
}

}  // namespace ui
