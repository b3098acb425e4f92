#include "SdlWindow.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>
#include <utility>

#include "NativeWindow.h"
#include "SdlDisplay.h"
#include "SdlInput.h"
#include "SdlPixels.h"
#include "ShmImage.h"
#include "ShmMemory.h"
#include "X11.h"
#include "X11Cursors.h"
#include "rtl/Exceptions.h"
#include "ui/graphics/Icon.h"

namespace ui {
namespace {

// Window systems take 16-bit coordinates and sizes (X11 among them); a form loaded with wild
// bounds still gets a window.
constexpr int kMaxSize = 16384;
constexpr int kMaxPosition = 16384;

int Clamped(std::int64_t value, int low, int high) {
  return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

void SetIcon(SDL_Window* window, std::span<const std::uint8_t> ico) {
  if (ico.empty()) return;
  TIconImage icon;
  try {
    icon = ReadIcon(ico);
  } catch (const rtl::EInvalidGraphic&) {
    return;  // a window without an icon is still a window
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon.Pixels.data(), icon.Width, icon.Height, 32, icon.Width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

Uint32 Flags(const TWindowRequest& request, bool window_manager) {
  switch (request.kind) {
    case wkHint:
      return SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_TOOLTIP |
             SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    case wkMenu:
      return SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU |
             SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    case wkBox:
      return SDL_WINDOW_HIDDEN;
    case wkForm:
      break;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  if (window_manager && request.state == wsMaximized) flags |= SDL_WINDOW_MAXIMIZED;
  if (window_manager && request.state == wsMinimized) flags |= SDL_WINDOW_MINIMIZED;
  if (request.on_top) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  return flags;
}

}  // namespace

TSdlWindow::TSdlWindow(TSdlDisplay& display, const TWindowRequest& request, TWindowEvents& events)
    : display_(display),
      events_(events),
      kind_(request.kind),
      window_manager_(display.WindowManager()) {
  const TRect& c = request.client;
  const bool placed = request.placed || !window_manager_;
  window_ = SDL_CreateWindow(
      request.title.c_str(),
      placed ? Clamped(c.Left, -kMaxPosition, kMaxPosition) : SDL_WINDOWPOS_UNDEFINED,
      placed ? Clamped(c.Top, -kMaxPosition, kMaxPosition) : SDL_WINDOWPOS_UNDEFINED,
      Clamped(c.Width(), 1, kMaxSize), Clamped(c.Height(), 1, kMaxSize),
      Flags(request, window_manager_));
  if (window_ == nullptr)
    throw rtl::EOutOfResources(std::string("Cannot create a window: ") + SDL_GetError());
  id_ = SDL_GetWindowID(window_);
  const TNativeWindow native = NativeWindowOf(window_);
  xwindow_ = native.x11_window;
  if (kind_ == wkForm && xwindow_ != 0) {
    // On X11 a form's pixels go through an image shared with the server where it can have one,
    // and nothing is shown before the server first asks for the window's pixels (its first
    // expose, once the window is on the screen): what was shown before that would be shown
    // again.
    image_ = TShmImage::Open(XDisplayString(native.x11), xwindow_);
    exposed_ = false;
  }
  // A window that cannot show our pixels would be a window that silently is not there.
  if (image_ == nullptr && SDL_GetWindowSurface(window_) == nullptr) {
    const std::string why = SDL_GetError();
    image_.reset();
    SDL_DestroyWindow(window_);
    throw rtl::EOutOfResources("Cannot show pixels in a window on this display: " + why);
  }
  if (kind_ == wkForm) {
    SetIcon(window_, request.icon);
    state_ = request.state;
    // SDL always asks the manager for a place; without it the manager places the window.
    if (!placed && native.x11 != nullptr) x11::LetManagerPlace(native.x11, xwindow_);
  }
  if (kind_ == wkBox && request.owner != nullptr)
    SDL_SetWindowModalFor(window_, static_cast<TSdlWindow*>(request.owner)->Window());
  display_.Opened(*this);
  if ((kind_ == wkHint || kind_ == wkMenu) && native.x11 != nullptr) {
    // Without a window manager SDL gives every window it shows the keyboard, and a hint or a
    // menu level would take it from the main window: on X11 they are mapped without SDL.
    // Mapped before anything else asks for it (a grab of the pointer, on another connection).
    XMapRaised(native.x11, xwindow_);
    XSync(native.x11, False);
  } else if (kind_ != wkForm || state_ != wsMinimized || window_manager_) {
    SDL_ShowWindow(window_);
  }
}

TSdlWindow::~TSdlWindow() {
  if (captured_) display_.Capture(*this, false);
  display_.Closed(*this);
  image_.reset();
  SDL_DestroyWindow(window_);
}

TRect TSdlWindow::WindowRect() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return TRect{0, 0, w, h};
}

void TSdlWindow::WindowEvent(const SDL_Event& event) {
  // Brought back from minimised, a manager makes the window what it was before: where that was
  // maximised and the program asked for normal, it is asked once more, once the window is back.
  // A manager that does not, says nothing; the request is then forgotten after a while, so as
  // not to undo a later maximising by the user.
  if (restore_to_normal_) {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (SDL_GetTicks64() > restore_deadline_) {
      restore_to_normal_ = false;
    } else if ((flags & SDL_WINDOW_MINIMIZED) == 0 && (flags & SDL_WINDOW_MAXIMIZED) != 0) {
      // SDL counts the window normal from here on, and tells of no change when it is.
      restore_to_normal_ = false;
      SDL_RestoreWindow(window_);
      state_ = wsNormal;
      events_.StateChanged(wsNormal);
      if (event.window.event == SDL_WINDOWEVENT_MAXIMIZED) return;
    }
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      events_.CloseRequested();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      events_.Resized(event.window.data1, event.window.data2);
      break;
    case SDL_WINDOWEVENT_MOVED:
      events_.Moved(TPoint{event.window.data1, event.window.data2});
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      exposed_ = true;
      events_.Exposed(WindowRect());
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      if (!window_manager_ || kind_ != wkForm) break;  // without one: our own doing
      // What the window is now, not what the queued event said: a later request may have
      // changed it since.
      const Uint32 flags = SDL_GetWindowFlags(window_);
      const TWindowState state = (flags & SDL_WINDOW_MINIMIZED) != 0   ? wsMinimized
                                 : (flags & SDL_WINDOW_MAXIMIZED) != 0 ? wsMaximized
                                                                       : wsNormal;
      if (state == wsMinimized && state_ != wsMinimized)
        minimised_from_maximised_ = state_ == wsMaximized;
      state_ = state;
      events_.StateChanged(state);
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      events_.FocusChanged(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      break;
    default:
      break;
  }
}

void TSdlWindow::SetTitle(const std::string& title) {
  if (title != SDL_GetWindowTitle(window_)) SDL_SetWindowTitle(window_, title.c_str());
}

void TSdlWindow::SetClient(const TRect& client) {
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const int cw = Clamped(client.Width(), 1, kMaxSize);
  const int ch = Clamped(client.Height(), 1, kMaxSize);
  if (w != cw || h != ch) SDL_SetWindowSize(window_, cw, ch);
  SDL_GetWindowPosition(window_, &x, &y);
  const int cx = Clamped(client.Left, -kMaxPosition, kMaxPosition);
  const int cy = Clamped(client.Top, -kMaxPosition, kMaxPosition);
  if (x != cx || y != cy) SDL_SetWindowPosition(window_, cx, cy);
}

TRect TSdlWindow::Client() const {
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  return TRect{x, y, x + w, y + h};
}

TPoint TSdlWindow::FrameOffset() const {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (window_manager_ && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0)
    return TPoint{left, top};
  return TPoint{};
}

void TSdlWindow::SetState(TWindowState state) {
  const TWindowState was = std::exchange(state_, state);
  if (window_manager_) {
    if (state == wsMinimized) {
      minimised_from_maximised_ = was == wsMaximized;
      SDL_MinimizeWindow(window_);
    }
    if (state == wsMaximized) SDL_MaximizeWindow(window_);
    if (state == wsNormal) {
      restore_to_normal_ = was == wsMinimized && minimised_from_maximised_;
      restore_deadline_ = SDL_GetTicks64() + 1000;
      SDL_RestoreWindow(window_);
    }
    return;
  }
  if (was == wsMinimized && state != wsMinimized) SDL_ShowWindow(window_);
  if (state == wsMinimized && was != wsMinimized) SDL_HideWindow(window_);
}

void TSdlWindow::SetOnTop(bool on_top) {
  SDL_SetWindowAlwaysOnTop(window_, on_top ? SDL_TRUE : SDL_FALSE);
}

void TSdlWindow::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  RestoreCursor();
}

void TSdlWindow::RestoreCursor() {
  if (TX11Cursors* cursors = display_.Cursors(); cursors != nullptr && xwindow_ != 0)
    cursors->Define(xwindow_, cursor_);
  else if (kind_ == wkForm)
    ShowCursorShape(cursor_);
}

void TSdlWindow::Capture(bool captured) {
  if (captured == captured_) return;
  captured_ = captured;
  display_.Capture(*this, captured);
}

void TSdlWindow::Focus() {
  const TNativeWindow native = NativeWindowOf(window_);
  if (native.x11 != nullptr) {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(native.x11, &focus, &revert);
    if (focus == xwindow_) return;
  }
  // A manager is asked to activate it; without one SDL sets the focus itself.
  if (window_manager_)
    SDL_RaiseWindow(window_);
  else
    SDL_SetWindowInputFocus(window_);
}

std::pmr::memory_resource* TSdlWindow::PixelMemory() {
  return image_ != nullptr && !image_->Failed() ? &TShmMemory::Instance() : nullptr;
}

bool TSdlWindow::PixelsInUse() {
  return image_ != nullptr && !image_->Ready() && !image_->Failed();
}

bool TSdlWindow::PutReady() {
  if (!exposed_) return false;
  if (image_ != nullptr && !image_->Ready()) {
    // The server still reads the last put: the put waits for it (PutWaitsOn).
    waiting_ = !image_->Failed();
    if (waiting_) return false;
  }
  waiting_ = false;
  return true;
}

void TSdlWindow::Put(const TSurface& from, std::span<const TRect> changed,
                     std::span<const TRect> lost, std::uint32_t fill) {
  if (image_ != nullptr && from.Data() != nullptr && from.Memory() == &TShmMemory::Instance()) {
    PutImage(from, changed, lost, fill);
    if (!image_->Failed()) return;
  }
  // The connection is gone, or the window: SDL's window surface from here on.
  if (image_ != nullptr && image_->Failed()) image_.reset();
  std::vector<TRect> areas(changed.begin(), changed.end());
  areas.insert(areas.end(), lost.begin(), lost.end());
  // With no pixels to show on just now (the window being remade), the next expose shows them.
  if (ShowPixels(window_, from, areas, fill)) ++puts_;
}

void TSdlWindow::PutImage(const TSurface& from, std::span<const TRect> changed,
                          std::span<const TRect> lost, std::uint32_t fill) {
  const TRect window = WindowRect();
  const TRect pixels{0, 0, from.Width(), from.Height()};
  shown_.clear();
  fills_.clear();
  // What the form changed and what the window lost go out alike: the server reads them where
  // the form drew them. A window larger than the form (a resize on its way) shows the form's
  // colour beyond it.
  for (const std::span<const TRect> areas : {changed, lost})
    for (const TRect& area : areas) {
      const TRect r = Intersect(area, window);
      if (r.IsEmpty()) continue;
      const TRect inside = Intersect(r, pixels);
      if (inside.IsEmpty()) {
        fills_.push_back(r);
        continue;
      }
      shown_.push_back(inside);
      if (inside == r) continue;
      for (const TRect& beyond : {TRect{r.Left, r.Top, r.Right, inside.Top},
                                  TRect{r.Left, inside.Bottom, r.Right, r.Bottom},
                                  TRect{r.Left, inside.Top, inside.Left, inside.Bottom},
                                  TRect{inside.Right, inside.Top, r.Right, inside.Bottom}})
        if (!beyond.IsEmpty()) fills_.push_back(beyond);
    }
  if (shown_.empty() && fills_.empty()) return;
  image_->Put(from, shown_, fills_, fill);
  if (!image_->Failed()) ++puts_;
}

std::uint64_t TSdlWindow::PutsShown() {
  // One put at a time is outstanding: the next waits for it (PutReady).
  if (image_ != nullptr && !image_->Ready() && !image_->Failed() && puts_ > 0) return puts_ - 1;
  return puts_;
}

int TSdlWindow::PutWaitsOn() const {
  return waiting_ && image_ != nullptr ? image_->Descriptor() : -1;
}

}  // namespace ui
