/// @file
/// What the class library asks of the window system it runs on: the loop, windows of our own
/// drawing, watched descriptors (TWindowSystem), and the window showing a form as the form sees
/// it (TFormHost). The window host (WindowHost.h) implements them once for every window system,
/// over the display driver a window system gives it (WindowDriver.h), and installs itself with
/// TApplication::SetWindowSystem. Drawings travel one way: form -> host -> driver -> screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/controls/Control.h"
#include "ui/forms/Input.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

namespace ui {

class TApplication;
class TForm;

/// The window that shows a form, as the form sees it (TForm::SetHost). The form calls it, on the
/// loop's thread, while it is attached; the window detaches before it goes.
class TFormHost {
 public:
  virtual ~TFormHost() = default;
  /// Pixels of the form's surface in `area` (client coordinates) changed outside a repaint; they
  /// are to be shown, in the next round.
  virtual void SurfaceChanged(const TRect& area) = 0;
  /// The program set the form's Caption, bounds, WindowState or FormStyle; the window follows
  /// them.
  virtual void FormChanged() = 0;
  /// The pointer takes this shape while it is over the window.
  virtual void SetCursorShape(TCursor cursor) = 0;
  /// Where the window's client area begins on the screen.
  virtual TPoint ClientOrigin() const = 0;
};

/// Windows whose every pixel our canvas draws: a hint, a popup menu (one window per menu level),
/// a message box.
enum class TOwnWindowKind { owHint, owMenu, owBox };
using enum TOwnWindowKind;

/// What a window of our own drawing is asked to be: its kind, place and title.
struct TOwnWindowRequest {
  TOwnWindowKind kind = owHint;  ///< which decides its frame, its focus and its input
  TRect bounds;                  ///< the client area on the screen
  std::string caption;           ///< owBox: the title of its frame, UTF-8
};

/// What a window of our own drawing reports, on the loop's thread; what a client does not
/// override it ignores. Hints and menus have no frame; a box is a framed, modal window whose
/// input comes here instead of to the main form. The client outlives its window.
class TOwnWindowClient {
 public:
  virtual ~TOwnWindowClient() = default;
  /// The pointer acted in the window (client coordinates); while the window has the capture,
  /// also outside it.
  virtual void OwnWindowPointer(const TPointerMessage& /*message*/) {}
  /// A key, while the window has the keyboard (boxes; menus get the main window's keys).
  virtual void OwnWindowKey(const TKeyMessage& /*message*/) {}
  /// The user asked the window's frame to close it (boxes); the window stays open until its
  /// owner frees it.
  virtual void OwnWindowCloseRequest() {}
};

/// A window of our own drawing, open while this object lives; whoever opened it owns it.
class TOwnWindow {
 public:
  virtual ~TOwnWindow() = default;
  /// The window's pixels, of its client size; draw here, then Present.
  virtual TSurface& Surface() = 0;
  /// Puts `area` of the surface (client coordinates) on the screen: at once when the display
  /// can take it, else in the loop's next round.
  virtual void Present(const TRect& area) = 0;
};

/// The window system the application runs on (TApplication::SetWindowSystem), which the forms
/// layer calls without knowing which it is. The window host (WindowHost.h) implements it for
/// every window system; a window system is a display driver given to the host.
class TWindowSystem {
 public:
  virtual ~TWindowSystem() = default;
  /// Shows `main_form` in a window and handles messages, timers and watched descriptors on the
  /// calling thread until that window is closed or `application` is terminated. Raises
  /// rtl::EOutOfResources when the display cannot make the window.
  virtual void RunMessageLoop(TApplication& application, TForm& main_form) = 0;
  /// Handles messages (and, while RunMessageLoop runs, timers) until `done` returns true, for a
  /// modal window; returns false when the loop ended first (main window closed, terminated).
  virtual bool RunUntil(const std::function<bool()>& done) = 0;
  /// Opens a window of our own drawing at `request.bounds`, shown at once, reporting to `client`.
  /// Raises rtl::EOutOfResources when the display cannot make it.
  virtual std::unique_ptr<TOwnWindow> OpenWindow(const TOwnWindowRequest& request,
                                                 TOwnWindowClient& client) = 0;
  /// Calls `ready` on the loop's thread whenever `fd` can be read or was closed, until Unwatch;
  /// `ready` is to read what is there, or it is called again at once. Watching `fd` again
  /// replaces its `ready`; the descriptor stays the caller's.
  virtual void Watch(int fd, std::function<void()> ready) = 0;
  /// Stops watching `fd`; nothing happens when it is not watched.
  virtual void Unwatch(int fd) = 0;
};

}  // namespace ui
