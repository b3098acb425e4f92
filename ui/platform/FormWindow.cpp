#include "FormWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <string>

#include "NativeWindow.h"
#include "SdlInput.h"
#include "SdlPixels.h"
#include "ShmImage.h"
#include "WindowPixels.h"
#include "X11.h"
#include "rtl/Exceptions.h"
#include "ui/forms/MessageLoop.h"
#include "ui/forms/Screen.h"
#include "ui/graphics/Color.h"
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

}  // namespace

TFormWindow::TFormWindow(TForm& form, std::span<const std::uint8_t> icon, bool window_manager,
                         TMessageLoop& loop)
    : TComponent(nullptr), form_(&form), loop_(loop), window_manager_(window_manager) {
  const TPoint offset = FrameOffset();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
  if (window_manager_ && form.WindowState() == wsMaximized) flags |= SDL_WINDOW_MAXIMIZED;
  if (window_manager_ && form.WindowState() == wsMinimized) flags |= SDL_WINDOW_MINIMIZED;
  on_top_ = form.FormStyle() == fsStayOnTop;
  if (on_top_) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // A form without a place of its own is put where the window manager puts new windows.
  const bool placed_here = form.Position() == poDesigned;
  window_ = SDL_CreateWindow(
      form.Caption().c_str(),
      placed_here ? Clamped(std::int64_t{form.Left()} + offset.X, -kMaxPosition, kMaxPosition)
                  : SDL_WINDOWPOS_UNDEFINED,
      placed_here ? Clamped(std::int64_t{form.Top()} + offset.Y, -kMaxPosition, kMaxPosition)
                  : SDL_WINDOWPOS_UNDEFINED,
      Clamped(form.ClientWidth(), 1, kMaxSize), Clamped(form.ClientHeight(), 1, kMaxSize), flags);
  if (window_ == nullptr)
    throw rtl::EOutOfResources(std::string("Cannot create a window: ") + SDL_GetError());
  id_ = SDL_GetWindowID(window_);
  const TNativeWindow native = NativeWindowOf(window_);
  xwindow_ = native.x11_window;
  if (xwindow_ != 0) {
    // On X11 the pixels go through an image shared with the server where it can have one, and
    // nothing is shown before the server first asks for the window's pixels (its first expose,
    // once the window is on the screen): what was shown before that would be shown again.
    image_ = TShmImage::Open(XDisplayString(native.x11), xwindow_);
    exposed_ = false;
  }
  // A window that cannot show our pixels would be a window that silently is not there.
  if (image_ == nullptr && SDL_GetWindowSurface(window_) == nullptr) {
    const std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    throw rtl::EOutOfResources("Cannot show pixels in a window on this display: " + why);
  }
  SetIcon(window_, icon);
  if (!placed_here) {
    if (xwindow_ != 0) x11::LetManagerPlace(native.x11, xwindow_);
    // The form takes the place the window has for now, so that nothing moves it there; the
    // manager's place comes as a move once it is mapped.
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    form.SetBounds(x - offset.X, y - offset.Y, form.Width(), form.Height());
  }
  FreeNotification(&form);
  if (window_manager_) state_ = form.WindowState();
  if (state_ != wsMinimized || window_manager_) SDL_ShowWindow(window_);
  FormChanged();  // without a window manager the state is ours to bring about
  form.Invalidate();
  lost_.Add(WindowRect());
  form.SetHost(this);
}

TFormWindow::~TFormWindow() {
  if (form_ != nullptr) form_->SetHost(nullptr);
  image_.reset();
  SDL_DestroyWindow(window_);
}

TPoint TFormWindow::FrameOffset() const {
  if (window_manager_ && window_ != nullptr) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0)
      return TPoint{left, top};
  }
  // A window manager places the frame where asked (its gravity being north-west), and then the
  // client inside it; without one the client goes where the form's own frame would put it.
  return window_manager_ ? TPoint{0, 0} : TPoint{TForm::kFrameBorder, TForm::kClientTop};
}

TRect TFormWindow::WindowRect() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return TRect{0, 0, w, h};
}

void TFormWindow::WindowEvent(const SDL_Event& event) {
  if (event.type == SDL_SYSWMEVENT) {
    const SDL_SysWMmsg* msg = event.syswm.msg;
    if (msg != nullptr && msg->subsystem == SDL_SYSWM_X11 &&
        msg->msg.x11.event.type == DestroyNotify &&
        msg->msg.x11.event.xdestroywindow.window == xwindow_)
      loop_.Close();
    return;
  }
  if (event.type != SDL_WINDOWEVENT) return;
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
      if (form_ != nullptr) {
        syncing_ = true;
        form_->SetWindowState(wsNormal);
        syncing_ = false;
      }
      if (event.window.event == SDL_WINDOWEVENT_MAXIMIZED) return;
    }
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      loop_.Close();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Resized(event.window.data1, event.window.data2);
      break;
    case SDL_WINDOWEVENT_MOVED:
      Moved(event.window.data1, event.window.data2);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // The form's surface still holds every pixel: they are shown again, not repainted.
      exposed_ = true;
      lost_.Add(WindowRect());
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      if (!window_manager_) break;  // our own doing, already in step
      // What the window is now, not what the queued event said: a later request may have
      // changed it since.
      const Uint32 flags = SDL_GetWindowFlags(window_);
      const TWindowState state = (flags & SDL_WINDOW_MINIMIZED) != 0   ? wsMinimized
                                 : (flags & SDL_WINDOW_MAXIMIZED) != 0 ? wsMaximized
                                                                       : wsNormal;
      if (state == wsMinimized && state_ != wsMinimized)
        minimised_from_maximised_ = state_ == wsMaximized;
      state_ = state;
      if (form_ != nullptr) {
        syncing_ = true;
        form_->SetWindowState(state);
        syncing_ = false;
      }
      break;
    }
    default:
      break;
  }
}

void TFormWindow::CheckGone() {
  if (xwindow_ != 0 && x11::ReportedGone(xwindow_)) loop_.Close();
}

void TFormWindow::Resized(int client_width, int client_height) {
  if (form_ != nullptr &&
      (client_width != form_->ClientWidth() || client_height != form_->ClientHeight())) {
    // The form resizes its surface, marks it for repainting and realigns its controls.
    syncing_ = true;
    form_->SetBounds(form_->Left(), form_->Top(), client_width + TForm::kFrameWidth,
                     client_height + TForm::kFrameHeight);
    syncing_ = false;
  }
  // The window's pixels are made anew at the new size.
  lost_.Add(WindowRect());
}

void TFormWindow::Moved(int client_left, int client_top) {
  if (form_ == nullptr || state_ != wsNormal) return;
  const TPoint offset = FrameOffset();
  syncing_ = true;
  form_->SetBounds(client_left - offset.X, client_top - offset.Y, form_->Width(), form_->Height());
  syncing_ = false;
}

void TFormWindow::ApplyState(TWindowState state) {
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
  // Without a window manager nobody else would: minimised is hidden, maximised fills the
  // screen, and normal gets back its place.
  if (was == wsMinimized) SDL_ShowWindow(window_);
  if (state == wsMinimized) SDL_HideWindow(window_);
  PlaceForWindowState(*form_, state, normal_);
}

void TFormWindow::FormChanged() {
  if (form_ == nullptr || syncing_) return;
  syncing_ = true;
  if (form_->Caption() != SDL_GetWindowTitle(window_))
    SDL_SetWindowTitle(window_, form_->Caption().c_str());
  if (form_->WindowState() != state_) ApplyState(form_->WindowState());
  if ((form_->FormStyle() == fsStayOnTop) != on_top_) {
    on_top_ = !on_top_;
    SDL_SetWindowAlwaysOnTop(window_, on_top_ ? SDL_TRUE : SDL_FALSE);
  }
  if (state_ == wsNormal || !window_manager_) {
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const int cw = Clamped(form_->ClientWidth(), 1, kMaxSize);
    const int ch = Clamped(form_->ClientHeight(), 1, kMaxSize);
    if (w != cw || h != ch) {
      SDL_SetWindowSize(window_, cw, ch);
      lost_.Add(WindowRect());
    }
    SDL_GetWindowPosition(window_, &x, &y);
    const TPoint offset = FrameOffset();
    const int cx = Clamped(std::int64_t{form_->Left()} + offset.X, -kMaxPosition, kMaxPosition);
    const int cy = Clamped(std::int64_t{form_->Top()} + offset.Y, -kMaxPosition, kMaxPosition);
    if (x != cx || y != cy) SDL_SetWindowPosition(window_, cx, cy);
  }
  syncing_ = false;
}

void TFormWindow::SetCursorShape(TCursor cursor) {
  ShowCursorShape(cursor);
}

TPoint TFormWindow::ClientOrigin() const {
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  return TPoint{x, y};
}

void TFormWindow::SurfaceChanged(const TRect& area) {
  dirty_.Add(area);
}

void TFormWindow::Present() {
  if (form_ == nullptr) return;
  dirty_.Add(form_->Update());
  if ((dirty_.Empty() && lost_.Empty()) || !exposed_) return;
  const std::uint32_t fill = ColorToPixel(form_->Color());
  if (image_ != nullptr && !image_->Ready()) {
    // The server still reads the last put: this present waits for it (PresentWaitsOn).
    waiting_ = !image_->Failed();
    if (waiting_) return;
  }
  waiting_ = false;
  if (image_ != nullptr && !PutImage(fill)) {
    // The connection is gone, or the window: SDL's window surface from here on.
    image_.reset();
  }
  if (image_ == nullptr) {
    for (const TRect& r : lost_.Areas()) dirty_.Add(r);
    // With no pixels to show on just now (the window being remade), the next expose shows them.
    if (ShowPixels(window_, form_->Surface(), dirty_.Areas(), fill)) ++presents_;
  }
  dirty_.Clear();
  lost_.Clear();
}

bool TFormWindow::PutImage(std::uint32_t fill) {
  const TRect window = WindowRect();
  // The image holds what the window shows, unless it was made anew.
  if (!image_holds_window_ || image_->Width() != window.Width() ||
      image_->Height() != window.Height())
    lost_.Add(window);
  image_holds_window_ = false;
  if (!image_->Resize(window.Width(), window.Height())) {
    if (image_->Failed()) return false;
    dirty_.Clear();  // shown again at the next change or expose
    lost_.Clear();
    throw rtl::EOutOfMemory();
  }
  const TWindowPixels pixels{image_->Pixels(), image_->Width(), image_->Height(), image_->Width()};
  // What the form changed goes out where its pixels did; what the window lost, whole.
  shown_.clear();
  WritePixels(form_->Surface(), dirty_.Areas(), fill, pixels, TWrite::WhatDiffers, shown_);
  WritePixels(form_->Surface(), lost_.Areas(), fill, pixels, TWrite::Whole, shown_);
  image_holds_window_ = true;
  if (!shown_.empty()) {
    image_->Put(shown_);
    ++presents_;
  }
  return true;
}

int TFormWindow::PresentWaitsOn() const {
  return waiting_ && image_ != nullptr ? image_->Descriptor() : -1;
}

void TFormWindow::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == form_) {
    form_ = nullptr;
    loop_.Close();
  }
}

}  // namespace ui
