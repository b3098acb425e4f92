/// @file
/// The seam below the window host (WindowHost.h): what a window system implements. A display
/// driver opens windows and waits for what happens to them; a window driver is one window on the
/// display. Policy is the host's (what to put and when, keeping a form and its window in step,
/// boxes, hints and menus, modal input, the pointer's capture, the keyboard focus); a driver does
/// what it is asked and reports what its display says, nothing more. Everything here is called
/// on the loop's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/controls/Cursors.h"
#include "ui/forms/Form.h"
#include "ui/forms/Input.h"
#include "ui/forms/WindowSystem.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

namespace ui {

class TWindowDriver;

/// What a window is for: a form's (framed, resizable, with the program's icon), or one of our own
/// drawing: a hint or a menu level (no frame, never the keyboard focus), a box (framed, modal).
enum class TWindowKind : std::uint8_t { wkForm, wkHint, wkMenu, wkBox };
using enum TWindowKind;

/// A window of our own drawing's kind as a window's, and back (wkForm is none of ours: owHint).
constexpr TWindowKind WindowKindOf(TOwnWindowKind kind) {
  return kind == owMenu ? wkMenu : kind == owBox ? wkBox : wkHint;
}
/// See WindowKindOf.
constexpr TOwnWindowKind OwnWindowKindOf(TWindowKind kind) {
  return kind == wkMenu ? owMenu : kind == wkBox ? owBox : owHint;
}

/// What the host asks of a window it opens (TDisplayDriver::OpenWindow); the driver copies what
/// it keeps, so the request and the icon's bytes need live only through the call.
struct TWindowRequest {
  TWindowKind kind = wkForm;  ///< what it is for: its frame, its focus
  std::string title;          ///< UTF-8, on the frame of a wkForm or wkBox
  TRect client;               ///< on the screen
  /// wkForm under a window manager: false lets the manager place the window as it places new
  /// ones (client's corner unused), and the window then reports where it went (Moved).
  bool placed = true;
  TWindowState state = wsNormal;       ///< wkForm: as it first shows
  bool on_top = false;                 ///< wkForm: above the other windows
  std::span<const std::uint8_t> icon;  ///< wkForm: an ICO file; none when empty or unreadable
  TWindowDriver* owner = nullptr;      ///< wkBox: the window it is modal for, if any
};

/// What a window reports to the host, on the loop's thread while the display driver waits
/// (TDisplayDriver::Wait). The host implements it, one for each window it opens; a report may
/// also follow a change the host asked for itself.
class TWindowEvents {
 public:
  virtual ~TWindowEvents() = default;
  /// The user or the window manager asked to close the window, or another client destroyed it.
  /// The window stays open until the host frees its driver.
  virtual void CloseRequested() = 0;
  /// The client area got this size (the user or the window manager changed it).
  virtual void Resized(int width, int height) = 0;
  /// The client area's corner got this place on the screen (the user or the window manager
  /// moved it).
  virtual void Moved(TPoint client_origin) = 0;
  /// The window manager minimised, maximised or restored the window.
  virtual void StateChanged(TWindowState state) = 0;
  /// The window lost the pixels of `area` (client coordinates): they are to be put again.
  virtual void Exposed(const TRect& area) = 0;
  /// Input in the window's client coordinates: while the window has the capture, also from
  /// anywhere on the screen.
  virtual void Pointer(const TPointerMessage& message) = 0;
  /// A key while the window has the keyboard focus.
  virtual void Key(const TKeyMessage& message) = 0;
  /// The window got or lost the keyboard focus.
  virtual void FocusChanged(bool focused) = 0;
  /// The display still reads the pixels of the last put where they lie (PixelMemory) as the loop
  /// goes on: the host moves the pixels it draws into to a new block, so that no drawing
  /// reaches pixels the display reads. Reported after the display driver's wait, before what
  /// came is delivered.
  virtual void PixelsInUse() {}
};

/// One window on the display, open while this object lives; the host owns it and frees it to
/// close the window.
class TWindowDriver {
 public:
  virtual ~TWindowDriver() = default;

  /// The title of the window's frame, UTF-8; a window without a frame keeps it unseen.
  virtual void SetTitle(const std::string& title) = 0;
  /// Places the client area at `client` on the screen (what the display cannot take, clamped).
  virtual void SetClient(const TRect& client) = 0;
  /// The client area on the screen as the display has it now.
  virtual TRect Client() const = 0;
  /// Where the client area lies inside the frame a window manager drew (its left and top
  /// borders); {0, 0} without such a frame or while it is not known.
  virtual TPoint FrameOffset() const = 0;
  /// With a window manager: asks it for `state`, which it reports back (StateChanged). Without
  /// one: minimised hides the window, the other states show it.
  virtual void SetState(TWindowState state) = 0;
  /// Whether the window stays above the other windows (a form's fsStayOnTop).
  virtual void SetOnTop(bool on_top) = 0;

  /// The pointer takes this shape over the window: the display's standard shape for it.
  virtual void SetCursor(TCursor cursor) = 0;
  /// Pointer events from anywhere on the screen come to this window until Capture(false). The
  /// host releases one window's capture before it gives it to another.
  virtual void Capture(bool captured) = 0;
  /// The window takes the keyboard focus (a window manager is asked to activate it).
  virtual void Focus() = 0;

  /// Memory from which a put shows the pixels where they lie, without a copy (memory shared with
  /// the display): the host keeps the surface it puts there. Null where a put copies the
  /// pixels from wherever they are. It lives as long as the program. Until the display has read
  /// a put's pixels there (PutReady), they are not to be written: where the loop goes on before
  /// that, the window reports PixelsInUse.
  virtual std::pmr::memory_resource* PixelMemory() { return nullptr; }
  /// A put may be made now: the window can show pixels and the display no longer reads the last
  /// put's. While not, the host keeps its areas and asks again in the next round; a driver that
  /// waits for its display does so within the display driver's Wait.
  virtual bool PutReady() = 0;
  /// Puts the pixels of `from` in `changed` (areas the drawing changed since the last put) and
  /// in `lost` (areas the window must get again whatever they hold) into the window, as one
  /// update; where an area lies beyond `from` the window shows `fill` (0x00RRGGBB). The areas are
  /// in client coordinates, and a part outside the window is not put. Called only after PutReady
  /// said yes. Raises rtl::EOutOfMemory when the driver's memory for the window's pixels cannot
  /// be had.
  virtual void Put(const TSurface& from, std::span<const TRect> changed,
                   std::span<const TRect> lost, std::uint32_t fill) = 0;
  /// Updates sent to the display so far.
  virtual std::uint64_t Puts() const = 0;
  /// Those of the Puts the display has finished reading (on the screen as far as the program
  /// can know); it may ask the display, hence not const.
  virtual std::uint64_t PutsShown() = 0;
};

/// What the display driver asks of the host while it waits (TDisplayDriver::Wait).
class TDisplayEvents {
 public:
  virtual ~TDisplayEvents() = default;
  /// The loop has ended: events still queued are for nobody, and Wait returns.
  virtual bool Over() const = 0;
  /// The program is asked to end (a signal, or nothing can happen any more), as a close of the
  /// main window does: the loop ends after the current round.
  virtual void Quit() = 0;
};

/// The screen as a display driver knows it; values below 1 are unknown.
struct TScreenMetrics {
  int width = 0;            ///< in pixels
  int height = 0;           ///< in pixels
  int pixels_per_inch = 0;  ///< the resolution texts and forms are scaled to (Screen())
};

/// The display a window system gives the window host (TWindowHost), which owns it: it opens the
/// windows and waits for what happens to them. Its windows must be freed before it is.
class TDisplayDriver {
 public:
  virtual ~TDisplayDriver() = default;

  /// The screen's size and resolution, as the display reports them; the host reads them once,
  /// as it is made.
  virtual TScreenMetrics ScreenMetrics() const = 0;

  /// Opens a window, shown at once (a wkForm minimised without a window manager: hidden),
  /// reporting to `events`, which outlives the window. Raises rtl::EOutOfResources when the
  /// display cannot make it.
  virtual std::unique_ptr<TWindowDriver> OpenWindow(const TWindowRequest& request,
                                                    TWindowEvents& events) = 0;
  /// A window manager frames, places and changes the state of windows; without one the host
  /// brings the states about itself and a form's frame is where the form's metrics put it.
  virtual bool WindowManager() const = 0;
  /// Nanoseconds on a steady clock: the clock of the loop's timers and of Wait's deadline.
  virtual std::uint64_t Now() = 0;
  /// Waits until the display has something, one of `fds` can be read or `deadline` (on the Now
  /// clock) has passed; then delivers what came to the windows' events, each through
  /// TMessageLoop::Guarded, until `host` is Over, and sets `ready[i]` for each descriptor that
  /// can be read. Without a deadline it may wait for ever; `ready` has one entry per descriptor,
  /// all false when called.
  virtual void Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
                    std::vector<bool>& ready, TDisplayEvents& host) = 0;
};

}  // namespace ui
