#include "WaylandDisplay.h"

#include <libdecor.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "WaylandSeat.h"
#include "WaylandWindow.h"
#include "rtl/Exceptions.h"
#include "ui/forms/MessageLoop.h"
#include "xdg-shell-client-protocol.h"

namespace ui {
namespace {

// The versions of the interfaces that this driver speaks.
constexpr std::uint32_t kCompositorVersion = 4;  // wl_surface.damage_buffer
constexpr std::uint32_t kSeatVersion = 5;        // the wheel's discrete steps
constexpr std::uint32_t kWmBaseVersion = 3;
constexpr std::uint32_t kOutputVersion = 2;

void Ping(void*, xdg_wm_base* wm_base, std::uint32_t serial) {
  xdg_wm_base_pong(wm_base, serial);
}

// libdecor's errors: the compositor cannot frame windows as asked. Its windows then show
// without a frame, which is still a window; nothing to stop the program for.
void DecorationError(libdecor*, libdecor_error, const char*) {}

libdecor_interface decor_interface = {};

void OutputDone(void*, wl_output*) {}
void OutputScale(void*, wl_output*, std::int32_t) {}

}  // namespace

TWaylandDisplay::TWaylandDisplay() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  name_ = name != nullptr && *name != '\0' ? name : "wayland-0";
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr)
    throw rtl::EOutOfResources("Cannot open the display " + name_ + ": " + std::strerror(errno));
  registry_ = wl_display_get_registry(display_);
  static const wl_registry_listener listener = {&TWaylandDisplay::Global,
                                                &TWaylandDisplay::GlobalRemove};
  wl_registry_add_listener(registry_, &listener, this);
  // The globals, then what binding them brought (the seat's capabilities, the output's mode).
  if (wl_display_roundtrip(display_) < 0 || wl_display_roundtrip(display_) < 0) {
    Disconnect();
    throw rtl::EOutOfResources("Cannot open the display " + name_ + ": the connection failed");
  }
  const char* missing = compositor_ == nullptr ? "wl_compositor 4"
                        : shm_ == nullptr      ? "wl_shm"
                        : wm_base_ == nullptr  ? "xdg_wm_base"
                                               : nullptr;
  if (missing != nullptr) {
    Disconnect();
    throw rtl::EOutOfResources("Cannot open the display " + name_ + ": the compositor has no " +
                               missing);
  }
  decor_interface.error = &DecorationError;
  decor_ = libdecor_new(display_, &decor_interface);
  // libdecor makes a frame's toplevel only once it has looked at the globals itself; its
  // requests for states before that would find none.
  if (decor_ != nullptr && wl_display_roundtrip(display_) < 0) {
    Disconnect();
    throw rtl::EOutOfResources("Cannot open the display " + name_ + ": the connection failed");
  }
  if (physical_width_ > 0 && screen_.width > 0)
    screen_.pixels_per_inch = static_cast<int>(std::lround(screen_.width * 25.4 / physical_width_));
}

TWaylandDisplay::~TWaylandDisplay() {
  Disconnect();
}

void TWaylandDisplay::Disconnect() {
  seat_.reset();
  if (decor_ != nullptr) libdecor_unref(decor_);
  decor_ = nullptr;
  if (output_ != nullptr) wl_output_destroy(output_);
  if (wm_base_ != nullptr) xdg_wm_base_destroy(wm_base_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  output_ = nullptr;
  wm_base_ = nullptr;
  shm_ = nullptr;
  compositor_ = nullptr;
  registry_ = nullptr;
  if (display_ != nullptr) wl_display_disconnect(display_);
  display_ = nullptr;
}

void TWaylandDisplay::Global(void* data, wl_registry* registry, std::uint32_t name,
                             const char* interface, std::uint32_t version) {
  auto& self = *static_cast<TWaylandDisplay*>(data);
  auto bind = [&](const wl_interface* type, std::uint32_t wanted) {
    return wl_registry_bind(registry, name, type, std::min(version, wanted));
  };
  const std::string_view what = interface;
  if (what == wl_compositor_interface.name && version >= kCompositorVersion &&
      self.compositor_ == nullptr) {
    self.compositor_ =
        static_cast<wl_compositor*>(bind(&wl_compositor_interface, kCompositorVersion));
  } else if (what == wl_shm_interface.name && self.shm_ == nullptr) {
    self.shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (what == xdg_wm_base_interface.name && self.wm_base_ == nullptr) {
    self.wm_base_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, kWmBaseVersion));
    static const xdg_wm_base_listener listener = {&Ping};
    xdg_wm_base_add_listener(self.wm_base_, &listener, &self);
  } else if (what == wl_seat_interface.name && self.seat_ == nullptr) {
    self.seat_ = std::make_unique<TWaylandSeat>(
        self, static_cast<wl_seat*>(bind(&wl_seat_interface, kSeatVersion)));
  } else if (what == wl_output_interface.name && self.output_ == nullptr) {
    // The first output is the screen, as far as a program can know.
    self.output_ = static_cast<wl_output*>(bind(&wl_output_interface, kOutputVersion));
    static const wl_output_listener listener = {&TWaylandDisplay::OutputGeometry,
                                                &TWaylandDisplay::OutputMode,
                                                &OutputDone,
                                                &OutputScale,
                                                nullptr,
                                                nullptr};  // version 4
    wl_output_add_listener(self.output_, &listener, &self);
  }
}

void TWaylandDisplay::GlobalRemove(void*, wl_registry*, std::uint32_t) {}

void TWaylandDisplay::OutputGeometry(void* data, wl_output*, std::int32_t, std::int32_t,
                                     std::int32_t physical_width, std::int32_t, std::int32_t,
                                     const char*, const char*, std::int32_t) {
  static_cast<TWaylandDisplay*>(data)->physical_width_ = physical_width;
}

void TWaylandDisplay::OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                                 std::int32_t height, std::int32_t) {
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto& self = *static_cast<TWaylandDisplay*>(data);
  self.screen_.width = width;
  self.screen_.height = height;
}

std::unique_ptr<TWindowDriver> TWaylandDisplay::OpenWindow(const TWindowRequest& request,
                                                           TWindowEvents& events) {
  return std::make_unique<TWaylandWindow>(*this, request, events);
}

void TWaylandDisplay::Opened(TWaylandWindow& window) {
  windows_.push_back(&window);
}

void TWaylandDisplay::Closed(TWaylandWindow& window) {
  std::erase(windows_, &window);
  if (captured_ == &window) captured_ = nullptr;
  if (focused_ == &window) focused_ = nullptr;
  if (seat_ != nullptr) seat_->Forget(window);
  for (TPosted& posted : posted_)
    if (posted.window == &window) posted.window = nullptr;
  for (std::vector<TPosted>* batch : delivering_)
    for (TPosted& posted : *batch)
      if (posted.window == &window) posted.window = nullptr;
}

bool TWaylandDisplay::IsOpen(const TWaylandWindow* window) const {
  return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

TWaylandWindow* TWaylandDisplay::PopupParent(TWindowKind kind) const {
  if (kind == wkMenu)
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
      if ((*it)->Kind() == wkMenu && (*it)->Shown()) return *it;
  if (seat_ != nullptr) {
    for (TWaylandWindow* in : {seat_->PointerIn(), seat_->KeyboardIn()})
      if (in != nullptr && in->Toplevel()) return in;
  }
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
    if ((*it)->Toplevel()) return *it;
  return nullptr;
}

void TWaylandDisplay::Post(TWaylandWindow& window, std::function<void(TWindowEvents&)> event) {
  posted_.push_back(TPosted{&window, std::move(event), std::nullopt});
}

void TWaylandDisplay::PostPointer(TWaylandWindow& window, const TPointerMessage& message) {
  // The capture may change before then: a handler of what came before may release it, or close
  // the window that has it (a menu that a click outside dismissed).
  posted_.push_back(TPosted{&window, {}, message});
}

void TWaylandDisplay::DeliverPointer(TWaylandWindow& window, TPointerMessage message) {
  TWaylandWindow* to = captured_ != nullptr ? captured_ : &window;
  if (to != &window) {
    // From the window's coordinates to the captured one's, through the program's screen.
    const TRect from = window.Client(), into = to->Client();
    message.x += from.Left - into.Left;
    message.y += from.Top - into.Top;
  }
  TMessageLoop::Guarded([&] { to->Events().Pointer(message); });
}

void TWaylandDisplay::Capture(TWaylandWindow& window, bool captured) {
  // The compositor sends a held button's events to the window it went down in, and a menu's
  // grab the events of the program's windows to them: the rest is the program's own routing.
  if (captured)
    captured_ = &window;
  else if (captured_ == &window)
    captured_ = nullptr;
}

std::uint64_t TWaylandDisplay::Now() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

bool TWaylandDisplay::Flush() {
  if (wl_display_flush(display_) >= 0) return true;
  if (errno == EAGAIN) return false;
  Lost();
}

void TWaylandDisplay::Lost() const {
  const int error = wl_display_get_error(display_);
  if (error == EPROTO) {
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
    std::fprintf(stderr, "%s: the display %s refused a request (%s %u, error %u)\n",
                 program_invocation_short_name, name_.c_str(),
                 interface != nullptr ? interface->name : "?", id, code);
  } else {
    std::fprintf(stderr, "%s: lost the connection to the display %s\n",
                 program_invocation_short_name, name_.c_str());
  }
  std::fflush(stderr);
  // Nothing of the program may run on a dead connection; as on X11.
  std::_Exit(1);
}

void TWaylandDisplay::Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
                           std::vector<bool>& ready, TDisplayEvents& host) {
  // Events read already are dispatched first; libwayland then lets this thread read.
  while (wl_display_prepare_read(display_) != 0)
    if (wl_display_dispatch_pending(display_) < 0) Lost();
  const bool flushed = Flush();
  std::optional<std::uint64_t> until = deadline;
  if (seat_ != nullptr) {
    if (const auto repeat = seat_->NextRepeat(); repeat && (!until || *repeat < *until))
      until = repeat;
  }
  const std::uint64_t now = Now();
  std::optional<std::uint64_t> wait;
  if (!posted_.empty())
    wait = 0;
  else if (until)
    wait = *until > now ? *until - now : 0;
  polled_.assign(1, pollfd{wl_display_get_fd(display_),
                           static_cast<short>(POLLIN | (flushed ? 0 : POLLOUT)), 0});
  for (int fd : fds) polled_.push_back(pollfd{fd, POLLIN, 0});
  timespec ts{};
  if (wait) {
    ts.tv_sec = static_cast<time_t>(*wait / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(*wait % 1'000'000'000);
  }
  const int result = ppoll(polled_.data(), polled_.size(), wait ? &ts : nullptr, nullptr);
  if (result > 0 && (polled_[0].revents & POLLIN) != 0) {
    if (wl_display_read_events(display_) < 0) Lost();
  } else {
    wl_display_cancel_read(display_);
    if (result > 0 && (polled_[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) Lost();
  }
  if (result > 0)
    for (std::size_t i = 0; i < fds.size(); ++i)
      ready[i] = (polled_[i + 1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
  if (wl_display_dispatch_pending(display_) < 0) Lost();
  if (seat_ != nullptr) seat_->Repeat(Now());
  FollowFocus();
  Deliver(host);
}

void TWaylandDisplay::FollowFocus() {
  TWaylandWindow* in = seat_ != nullptr ? seat_->KeyboardIn() : nullptr;
  // A popup with the keyboard (a menu's grab) keeps it with its toplevel.
  TWaylandWindow* now = in != nullptr ? &in->Root() : nullptr;
  if (now == focused_) return;
  if (focused_ != nullptr)
    Post(*focused_, [](TWindowEvents& events) { events.FocusChanged(false); });
  focused_ = now;
  if (now != nullptr) Post(*now, [](TWindowEvents& events) { events.FocusChanged(true); });
}

void TWaylandDisplay::Deliver(TDisplayEvents& host) {
  // A handler may open or close windows (Closed forgets what was posted for them), and run a
  // loop of its own that waits here again: what is posted by then is that loop's to deliver.
  std::vector<TPosted> batch;
  batch.swap(posted_);
  delivering_.push_back(&batch);
  struct TDone {
    std::vector<std::vector<TPosted>*>& delivering;
    ~TDone() { delivering.pop_back(); }
  } done{delivering_};
  for (std::size_t i = 0; i < batch.size() && !host.Over(); ++i) {
    TWaylandWindow* window = batch[i].window;
    if (window == nullptr) continue;  // closed since
    if (batch[i].pointer) {
      DeliverPointer(*window, *batch[i].pointer);
      continue;
    }
    const std::function<void(TWindowEvents&)> event = std::move(batch[i].event);
    TMessageLoop::Guarded([&] { event(window->Events()); });
  }
}

}  // namespace ui
