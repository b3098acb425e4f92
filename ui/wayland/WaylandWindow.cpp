#include "WaylandWindow.h"

#include <libdecor.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "WaylandDisplay.h"
#include "WaylandSeat.h"
#include "rtl/Exceptions.h"
#include "xdg-shell-client-protocol.h"

namespace ui {
namespace {

// Compositors take sizes that fit 16 bits; a form loaded with wild bounds still gets a window.
constexpr int kMaxSize = 16384;

int Side(std::int64_t length) {
  return static_cast<int>(std::clamp<std::int64_t>(length, 1, kMaxSize));
}

libdecor_frame_interface frame_interface = {};

}  // namespace

TWaylandWindow::TWaylandWindow(TWaylandDisplay& display, const TWindowRequest& request,
                               TWindowEvents& events)
    : display_(display),
      events_(events),
      kind_(request.kind),
      title_(request.title),
      owner_(static_cast<TWaylandWindow*>(request.owner)),
      buffers_(display.Shm()),
      origin_{request.client.Left, request.client.Top},
      width_(Side(request.client.Width())),
      height_(Side(request.client.Height())),
      floating_width_(width_),
      floating_height_(height_),
      state_(kind_ == wkForm ? request.state : wsNormal) {
  if (!Toplevel() && display_.PopupParent(kind_) == nullptr)
    throw rtl::EOutOfResources("Cannot open a popup on Wayland without a window to open it on");
  if (Toplevel() && display_.Decorations() == nullptr)
    throw rtl::EOutOfResources("Cannot open a window on Wayland: no decorations (libdecor)");
  surface_ = wl_compositor_create_surface(display_.Compositor());
  wl_surface_set_user_data(surface_, this);
  display_.Opened(*this);
  if (Toplevel()) {
    MakeFrame();
  } else {
    MakePopup(request.client);
  }
}

TWaylandWindow::~TWaylandWindow() {
  // Popups on this window go first: Wayland wants a popup's children gone before it.
  for (TWaylandWindow* window : display_.Windows())
    if (window->parent_ == this) window->Orphan();
  display_.Closed(*this);
  if (frame_ != nullptr) wl_callback_destroy(frame_);
  if (popup_ != nullptr) xdg_popup_destroy(popup_);
  if (xdg_surface_ != nullptr) xdg_surface_destroy(xdg_surface_);
  if (frame_decor_ != nullptr) libdecor_frame_unref(frame_decor_);
  wl_surface_destroy(surface_);
}

TWaylandWindow& TWaylandWindow::Root() {
  TWaylandWindow* window = this;
  while (window->parent_ != nullptr) window = window->parent_;
  return *window;
}

void TWaylandWindow::MakeFrame() {
  if (frame_interface.configure == nullptr) {
    frame_interface.configure = &TWaylandWindow::Configure;
    frame_interface.close = &TWaylandWindow::CloseFrame;
    frame_interface.commit = &TWaylandWindow::CommitFrame;
    frame_interface.dismiss_popup = &TWaylandWindow::DismissPopup;
  }
  frame_decor_ = libdecor_decorate(display_.Decorations(), surface_, &frame_interface, this);
  libdecor_frame_set_title(frame_decor_, title_.c_str());
  libdecor_frame_set_app_id(frame_decor_, program_invocation_short_name);
  if (kind_ == wkBox) {
    libdecor_frame_unset_capabilities(
        frame_decor_,
        static_cast<libdecor_capabilities>(LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_MINIMIZE |
                                           LIBDECOR_ACTION_FULLSCREEN));
    if (owner_ != nullptr && display_.IsOpen(owner_) && owner_->frame_decor_ != nullptr)
      libdecor_frame_set_parent(frame_decor_, owner_->frame_decor_);
  }
  // The states once the toplevel exists: libdecor makes it as it maps the frame.
  libdecor_frame_map(frame_decor_);
  if (state_ == wsMaximized) libdecor_frame_set_maximized(frame_decor_);
  if (state_ == wsMinimized) libdecor_frame_set_minimized(frame_decor_);
  minimized_ = state_ == wsMinimized;
}

void TWaylandWindow::MakePopup(const TRect& client) {
  parent_ = display_.PopupParent(kind_);
  // The parent's xdg_surface: a popup's own, or a toplevel's frame's.
  xdg_surface* parent = parent_->xdg_surface_ != nullptr
                            ? parent_->xdg_surface_
                            : libdecor_frame_get_xdg_surface(parent_->frame_decor_);
  xdg_surface_ = xdg_wm_base_get_xdg_surface(display_.WmBase(), surface_);
  static const xdg_surface_listener surface_listener = {&TWaylandWindow::SurfaceConfigure};
  xdg_surface_add_listener(xdg_surface_, &surface_listener, this);
  xdg_positioner* positioner = xdg_wm_base_create_positioner(display_.WmBase());
  xdg_positioner_set_size(positioner, width_, height_);
  // At its place relative to the parent's, pushed back onto the screen where it would leave it.
  const TPoint frame = parent_->ContentInFrame();
  const int x = client.Left - parent_->origin_.X + frame.X,
            y = client.Top - parent_->origin_.Y + frame.Y;
  xdg_positioner_set_anchor_rect(positioner, x, y, 1, 1);
  xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
  xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
  xdg_positioner_set_constraint_adjustment(
      positioner,
      XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
  popup_ = xdg_surface_get_popup(xdg_surface_, parent, positioner);
  xdg_positioner_destroy(positioner);
  // repositioned: only after a reposition, which this driver does not ask for.
  static const xdg_popup_listener popup_listener = {&TWaylandWindow::PopupConfigure,
                                                    &TWaylandWindow::PopupDone, nullptr};
  xdg_popup_add_listener(popup_, &popup_listener, this);
  // A menu takes the pointer and the keyboard while it is open, as menus do: a click outside
  // the program's windows dismisses it (PopupDone). A hint takes neither.
  if (kind_ == wkMenu && display_.Seat() != nullptr)
    xdg_popup_grab(popup_, display_.Seat()->Seat(), display_.Seat()->GrabSerial());
  wl_surface_commit(surface_);
}

TPoint TWaylandWindow::ContentInFrame() const {
  // A frame of libdecor's drawing lies around the content, within the window's geometry.
  if (frame_decor_ == nullptr) return TPoint{};
  int x = 0, y = 0;
  libdecor_frame_translate_coordinate(frame_decor_, 0, 0, &x, &y);
  return TPoint{x, y};
}

void TWaylandWindow::Orphan() {
  if (popup_ == nullptr) return;
  if (frame_ != nullptr) wl_callback_destroy(frame_);
  frame_ = nullptr;
  xdg_popup_destroy(popup_);
  xdg_surface_destroy(xdg_surface_);
  popup_ = nullptr;
  xdg_surface_ = nullptr;
  wl_surface_attach(surface_, nullptr, 0, 0);
  wl_surface_commit(surface_);
  for (TWaylandWindow* window : display_.Windows())
    if (window->parent_ == this) window->Orphan();
  parent_ = nullptr;
  configured_ = false;
  display_.Post(*this, [](TWindowEvents& events) { events.CloseRequested(); });
}

void TWaylandWindow::Configure(libdecor_frame* frame, libdecor_configuration* configuration,
                               void* data) {
  auto& self = *static_cast<TWaylandWindow*>(data);
  libdecor_window_state window_state = LIBDECOR_WINDOW_STATE_NONE;
  if (!libdecor_configuration_get_window_state(configuration, &window_state))
    window_state = LIBDECOR_WINDOW_STATE_NONE;
  const bool maximized = (window_state & LIBDECOR_WINDOW_STATE_MAXIMIZED) != 0;
  // Floating, the window keeps the size the program gave it unless the compositor (the user's
  // resize) says another.
  int width = 0, height = 0;
  if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height) ||
      width <= 0 || height <= 0) {
    width = self.floating_width_;
    height = self.floating_height_;
  }
  width = Side(width);
  height = Side(height);
  if (!maximized &&
      (window_state & (LIBDECOR_WINDOW_STATE_FULLSCREEN | LIBDECOR_WINDOW_STATE_TILED_LEFT |
                       LIBDECOR_WINDOW_STATE_TILED_RIGHT | LIBDECOR_WINDOW_STATE_TILED_TOP |
                       LIBDECOR_WINDOW_STATE_TILED_BOTTOM)) == 0) {
    self.floating_width_ = width;
    self.floating_height_ = height;
  }
  libdecor_state* state = libdecor_state_new(width, height);
  libdecor_frame_commit(frame, state, configuration);
  libdecor_state_free(state);
  // libdecor (0.1) counts its frame's border only once it has drawn the frame, at the first
  // commit: the content size it gave before that is too large by the border, and a maximised
  // window would overflow what the compositor allows. The size it gives now is taken.
  int now_width = 0, now_height = 0;
  if (libdecor_configuration_get_content_size(configuration, frame, &now_width, &now_height) &&
      now_width > 0 && now_height > 0 && (now_width != width || now_height != height) &&
      (window_state & ~LIBDECOR_WINDOW_STATE_ACTIVE) != 0) {
    width = Side(now_width);
    height = Side(now_height);
    state = libdecor_state_new(width, height);
    libdecor_frame_commit(frame, state, nullptr);
    libdecor_state_free(state);
  }
  const bool first = !self.configured_;
  const bool resized = width != self.width_ || height != self.height_;
  self.configured_ = true;
  self.Resize(width, height);
  // What libdecor drew of the frame (its subsurfaces, synchronised with the window) and the
  // configuration acknowledged take effect with the window's next commit. A new size brings a
  // put; at the same size nothing else would commit, and the frame's parts would keep the
  // input regions they had: the frame's shadow would take the pointer over the client area.
  if (!first && !resized) wl_surface_commit(self.surface_);
  if (first)
    self.display_.Post(self, [width, height](TWindowEvents& events) {
      events.Exposed(TRect{0, 0, width, height});
    });
  // A minimised window hears nothing of its state: Wayland tells a client none.
  if (self.kind_ != wkForm || self.minimized_ || maximized == self.maximized_) return;
  self.maximized_ = maximized;
  self.state_ = maximized ? wsMaximized : wsNormal;
  self.display_.Post(self, [maximized](TWindowEvents& events) {
    events.StateChanged(maximized ? wsMaximized : wsNormal);
  });
}

void TWaylandWindow::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  display_.Post(*this, [width, height](TWindowEvents& events) { events.Resized(width, height); });
}

void TWaylandWindow::CloseFrame(libdecor_frame*, void* data) {
  auto& self = *static_cast<TWaylandWindow*>(data);
  self.display_.Post(self, [](TWindowEvents& events) { events.CloseRequested(); });
}

void TWaylandWindow::CommitFrame(libdecor_frame*, void* data) {
  wl_surface_commit(static_cast<TWaylandWindow*>(data)->surface_);
}

void TWaylandWindow::DismissPopup(libdecor_frame*, const char*, void* data) {
  // The frame's own menu opens: a menu of ours that holds the seat closes.
  auto& self = *static_cast<TWaylandWindow*>(data);
  for (TWaylandWindow* window : self.display_.Windows())
    if (window->kind_ == wkMenu)
      self.display_.Post(*window, [](TWindowEvents& events) { events.CloseRequested(); });
}

void TWaylandWindow::SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  auto& self = *static_cast<TWaylandWindow*>(data);
  if (self.configured_) return;
  self.configured_ = true;
  const int width = self.width_, height = self.height_;
  self.display_.Post(self, [width, height](TWindowEvents& events) {
    events.Exposed(TRect{0, 0, width, height});
  });
}

void TWaylandWindow::PopupConfigure(void* data, xdg_popup*, std::int32_t x, std::int32_t y,
                                    std::int32_t, std::int32_t) {
  // Where the compositor put it, in the program's coordinates.
  auto& self = *static_cast<TWaylandWindow*>(data);
  if (self.parent_ == nullptr) return;
  const TPoint frame = self.parent_->ContentInFrame();
  self.origin_ =
      TPoint{self.parent_->origin_.X + x - frame.X, self.parent_->origin_.Y + y - frame.Y};
}

void TWaylandWindow::PopupDone(void* data, xdg_popup*) {
  // Dismissed by the compositor (a click outside the program's windows): as a close.
  auto& self = *static_cast<TWaylandWindow*>(data);
  self.display_.Post(self, [](TWindowEvents& events) { events.CloseRequested(); });
}

void TWaylandWindow::FrameDone(void* data, wl_callback* callback, std::uint32_t) {
  auto& self = *static_cast<TWaylandWindow*>(data);
  wl_callback_destroy(callback);
  if (self.frame_ == callback) self.frame_ = nullptr;
}

void TWaylandWindow::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  if (frame_decor_ != nullptr) libdecor_frame_set_title(frame_decor_, title_.c_str());
}

void TWaylandWindow::SetClient(const TRect& client) {
  origin_ = TPoint{client.Left, client.Top};
  if (!Toplevel()) return;
  const int width = Side(client.Width()), height = Side(client.Height());
  if (maximized_) {
    // The compositor gives a maximised window its size. Asked back to normal and not yet told,
    // the window takes a size the program asks for by then (other than the maximised one the
    // form still has) once it is normal again.
    if (state_ == wsNormal && (width != width_ || height != height_)) {
      floating_width_ = width;
      floating_height_ = height;
    }
    return;
  }
  floating_width_ = width;
  floating_height_ = height;
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // The window takes the size at the next put; its frame now.
  if (frame_decor_ != nullptr && configured_) {
    libdecor_state* state = libdecor_state_new(width, height);
    libdecor_frame_commit(frame_decor_, state, nullptr);
    libdecor_state_free(state);
  }
}

TRect TWaylandWindow::Client() const {
  return TRect{origin_.X, origin_.Y, origin_.X + width_, origin_.Y + height_};
}

void TWaylandWindow::Unmap() {
  if (frame_ != nullptr) wl_callback_destroy(frame_);
  frame_ = nullptr;
  libdecor_frame_unref(frame_decor_);
  frame_decor_ = nullptr;
  wl_surface_attach(surface_, nullptr, 0, 0);
  wl_surface_commit(surface_);
  configured_ = false;
  // maximized_ stays as the compositor last said: the floating size is kept until it says
  // otherwise.
  buffers_.Forget();
}

void TWaylandWindow::SetState(TWindowState state) {
  if (kind_ != wkForm) return;
  const TWindowState was = std::exchange(state_, state);
  if (state == wsMinimized) {
    if (!minimized_ && frame_decor_ != nullptr) libdecor_frame_set_minimized(frame_decor_);
    minimized_ = true;
    return;
  }
  if (minimized_) {
    // Shown anew, in the state asked: the compositor says when it is on the screen again.
    minimized_ = false;
    if (frame_decor_ != nullptr) Unmap();
    MakeFrame();
    return;
  }
  if (frame_decor_ == nullptr || was == state) return;
  if (state == wsMaximized)
    libdecor_frame_set_maximized(frame_decor_);
  else
    libdecor_frame_unset_maximized(frame_decor_);
}

void TWaylandWindow::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (display_.Seat() != nullptr) display_.Seat()->ShowCursor(*this);
}

void TWaylandWindow::Capture(bool captured) {
  display_.Capture(*this, captured);
}

bool TWaylandWindow::PutReady() {
  // Not before the compositor configured the window, and once a frame a put: the compositor
  // says when it has shown the last one (within the display's Wait).
  return configured_ && frame_ == nullptr && buffers_.Available(width_, height_);
}

void TWaylandWindow::Put(const TSurface& from, std::span<const TRect> changed,
                         std::span<const TRect> lost, std::uint32_t fill) {
  TShmBuffer* buffer = buffers_.Take(width_, height_);
  if (buffer == nullptr) return;  // PutReady said no
  const TRect window{0, 0, width_, height_};
  const TRect source{0, 0, from.Width(), from.Height()};
  // The buffer gets what changed and was lost, and what it lacks of what the window shows.
  for (const TRect& r : changed) buffer->stale.Add(Intersect(r, window));
  for (const TRect& r : lost) buffer->stale.Add(Intersect(r, window));
  for (const TRect& area : buffer->stale.Areas()) {
    const TRect copied = Intersect(area, source);
    if (!copied.IsEmpty()) CopyPixels(from, copied, buffer->pixels, buffer->width);
    if (copied == area) continue;
    // A window larger than the form's surface (a resize on its way) shows the form's colour
    // beyond it.
    for (int y = area.Top; y < area.Bottom; ++y) {
      std::uint32_t* row = buffer->pixels + static_cast<std::ptrdiff_t>(y) * buffer->width;
      if (y < copied.Top || y >= copied.Bottom) {
        std::fill(row + area.Left, row + area.Right, fill);
        continue;
      }
      std::fill(row + area.Left, row + std::max(area.Left, copied.Left), fill);
      std::fill(row + std::min(area.Right, copied.Right), row + area.Right, fill);
    }
  }
  // The compositor is told of what differs from the buffer shown before: the areas put.
  TDirtyAreas damage;
  for (const TRect& r : changed) damage.Add(Intersect(r, window));
  for (const TRect& r : lost) damage.Add(Intersect(r, window));
  wl_surface_attach(surface_, buffer->buffer, 0, 0);
  for (const TRect& r : damage.Areas())
    wl_surface_damage_buffer(surface_, r.Left, r.Top, static_cast<std::int32_t>(r.Width()),
                             static_cast<std::int32_t>(r.Height()));
  static const wl_callback_listener frame_listener = {&TWaylandWindow::FrameDone};
  frame_ = wl_surface_frame(surface_);
  wl_callback_add_listener(frame_, &frame_listener, this);
  wl_surface_commit(surface_);
  buffers_.Attached(*buffer, damage.Areas());
  ++puts_;
}

}  // namespace ui
