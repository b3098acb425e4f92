#include "ui/platform/Display.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "FormWindow.h"
#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"
#include "ui/forms/Dialogs.h"
#include "ui/forms/Form.h"
#include "ui/forms/TimerSchedule.h"

namespace ui {
namespace {

bool display_open = false;  // one display at a time: SDL's video subsystem is process-wide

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

Uint32 BoxFlags(TMsgDlgType type) {
  switch (type) {
    case mtError:
      return SDL_MESSAGEBOX_ERROR;
    case mtWarning:
      return SDL_MESSAGEBOX_WARNING;
    case mtInformation:
    case mtConfirmation:
    case mtCustom:
      break;
  }
  return SDL_MESSAGEBOX_INFORMATION;
}

// SDL wakes its own wait with an event sent to the window over a second connection; the server
// may take that request after the window is gone, and Xlib's default handler ends the process
// for the BadWindow it answers. A window that no longer exists is not worth dying for: such
// errors are passed over, every other goes to the handler that was there before.
XErrorHandler previous_x_handler = nullptr;

int PassOverGoneWindows(::Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return previous_x_handler != nullptr ? previous_x_handler(display, error) : 0;
}

}  // namespace

class TDisplay::TSystem : public TWindowSystem {
 public:
  TSystem() {
    if (display_open) throw rtl::EInvalidOperation("A display is already open");
    if (!IsSet("SDL_VIDEODRIVER")) {
      const std::string drivers = DesktopDrivers();
      if (drivers.empty())
        throw rtl::EOutOfResources(
            "Cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set");
      SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // The window surface goes straight to the window system (shared memory on X11) instead of
    // through an OpenGL texture: for a small window updated in small parts that is far cheaper,
    // above all where OpenGL is rendered in software.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Installed before SDL opens its connections: SDL puts back the handler it found when it
    // closes them, which is when a late error is read.
    previous_x_handler = XSetErrorHandler(PassOverGoneWindows);
    // SDL turns SIGINT and SIGTERM into a quit event, which the loop takes as closing the
    // window: the program then ends as it does when the window is closed.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      XSetErrorHandler(previous_x_handler);
      throw rtl::EOutOfResources(OpenFailure());
    }
    display_open = true;
    previous_hook_ = SetMessageBoxHook([this](const TMessageBox& box) { return ShowBox(box); });
    TApplication::SetWindowSystem(this);
  }

  ~TSystem() override {
    TApplication::SetWindowSystem(nullptr);
    SetMessageBoxHook(previous_hook_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    XSetErrorHandler(previous_x_handler);
    display_open = false;
  }

  std::uint32_t MainWindowId() const { return window_ != nullptr ? window_->Id() : 0; }

  void RunMessageLoop(TApplication& application, TForm& main_form) override {
    // Runs last, once the window is gone: events left for it (and the quit that ended the
    // loop) are not meant for a later loop.
    struct Done {
      TFormWindow*& window;
      ~Done() {
        window = nullptr;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      }
    } done{window_};
    TFormWindow window(main_form, application.Icon());
    TTimerSchedule timers(application);
    window_ = &window;
    auto over = [&] { return application.Terminated() || window.Closed(); };
    while (!over()) {
      Guarded(application, [&] { window.Present(); });
      timers.Refresh(SDL_GetTicks64());
      SDL_Event event;
      bool got = Wait(timers.WaitTime(SDL_GetTicks64()), event);
      while (got && !over()) {
        Guarded(application, [&] { Dispatch(event, window); });
        got = SDL_PollEvent(&event) != 0;
      }
      if (over()) break;
      timers.DeliverDue(SDL_GetTicks64());
    }
  }

  void SurfaceChanged(TForm& form, const TRect& area) override {
    if (window_ != nullptr && window_->Form() == &form) window_->SurfaceChanged(area);
  }

 private:
  // An exception that leaves the handling of an event goes to the application's error box;
  // the loop goes on.
  template <class F>
  static void Guarded(TApplication& application, F&& handle) {
    try {
      handle();
    } catch (...) {
      application.HandleException(nullptr);
    }
  }

  static bool Wait(std::optional<std::uint64_t> wait, SDL_Event& event) {
    if (!wait) return SDL_WaitEvent(&event) != 0;
    constexpr std::uint64_t kLongest = std::numeric_limits<int>::max();
    return SDL_WaitEventTimeout(&event, static_cast<int>(std::min(*wait, kLongest))) != 0;
  }

  static void Dispatch(const SDL_Event& event, TFormWindow& window) {
    if (event.type == SDL_QUIT) {
      window.Close();
      return;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != window.Id()) return;
    switch (event.window.event) {
      case SDL_WINDOWEVENT_CLOSE:
        window.Close();
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        window.Resized(event.window.data1, event.window.data2);
        break;
      case SDL_WINDOWEVENT_MOVED:
        window.Moved(event.window.data1, event.window.data2);
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        window.Exposed();
        break;
      default:
        break;
    }
  }

  int ShowBox(const TMessageBox& box) {
    SDL_Window* parent = window_ != nullptr ? window_->Window() : nullptr;
    const std::string caption = MessageBoxCaption(box);
    if (SDL_ShowSimpleMessageBox(BoxFlags(box.type), caption.c_str(), box.text.c_str(), parent) !=
        0)
      return previous_hook_(box);  // no box on this display: the previous way (standard error)
    return mrOk;
  }

  TMessageBoxHook previous_hook_;
  TFormWindow* window_ = nullptr;
};

TDisplay::TDisplay() : system_(std::make_unique<TSystem>()) {}
TDisplay::~TDisplay() = default;

std::uint32_t TDisplay::MainWindowId() const {
  return system_->MainWindowId();
}

}  // namespace ui
