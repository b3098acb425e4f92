#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "ui/forms/Form.h"
#include "ui/forms/WindowHost.h"
#include "ui/forms/WindowSystem.h"
#include "ui/graphics/Surface.h"

namespace ui {

/// A window system without a display, for tests and tools: the window host on a display of
/// memory. While it lives, TApplication::Run "shows" the main form in a window of memory and runs
/// the message loop on a virtual clock that jumps to the next deadline (a timer, or a step
/// scripted with At), so a run of any length takes no time and is exactly repeatable. There is
/// no window manager: the host brings the window states about itself. Input is synthetic
/// (Pointer, Key, RequestClose, ...) and goes where a display would send it: the pointer to the
/// window it is over, or to the window that has the capture; keys to the window with the
/// keyboard focus. What the windows show is kept: the main window as the program left it, the
/// windows of our own drawing (boxes, hints, menus) open now and the latest closed ones, the
/// latest updates of the main window and the latest cursor shapes set; what is kept of a run
/// stays the same size however long it runs. Watched descriptors are real ones, polled: the
/// loop waits for them only when no timer or step is left.
class THeadlessSystem : public TWindowHost {
 public:
  /// The screen the system reports (Screen()).
  struct TOptions {
    int screen_width = 1024;   ///< in pixels
    int screen_height = 768;   ///< in pixels
    int pixels_per_inch = 96;  ///< the resolution forms and texts are scaled to
  };
  /// Installs the system, its message boxes and its screen's metrics; raises
  /// rtl::EInvalidOperation while another window system is installed.
  explicit THeadlessSystem(const TOptions& options);
  /// A 1024 × 768 screen at 96 pixels per inch.
  THeadlessSystem() : THeadlessSystem(TOptions{}) {}
  ~THeadlessSystem() override;

  /// Nanoseconds on the virtual clock since the system was made; it moves only while a loop
  /// waits.
  std::uint64_t Now() const;
  static constexpr std::uint64_t kMillisecond = 1'000'000;  ///< One millisecond on Now's clock.
  /// Runs `action` on the loop when the clock reaches `time`, after the timers due then; steps
  /// of one time run in the order they were scripted. A time already past runs in the loop's
  /// next wait; what `action` raises goes to the application's exception handler.
  void At(std::uint64_t time, std::function<void()> action);

  static constexpr int kMainWindow = -1;  ///< The main window, for Pointer and RequestClose.
  static constexpr int kDesktop = -2;     ///< Outside every window of the program, for Pointer.
  /// Synthetic input, delivered at once. The pointer is in the main window, in the window of our
  /// own drawing with the id `window` (TOpened::id), or on the desktop outside every window of
  /// the program (screen coordinates); while a window has the capture, it gets the message in
  /// its own coordinates instead, and a message on the desktop without a capture goes nowhere.
  void Pointer(const TPointerMessage& message, int window = kMainWindow);
  /// A key, to the window with the keyboard focus; nowhere while none has it.
  void Key(const TKeyMessage& message);
  /// A key pressed and released, as two Key calls.
  void Type(std::uint16_t key, TShiftState shift = {});
  /// What a window manager would do: close the main window (or the box `window`). This and the
  /// steps below do nothing while there is no such window.
  void RequestClose(int window = kMainWindow);
  /// What a window manager would do: resize the main window's client area.
  void ResizeWindow(int client_width, int client_height);
  /// What a window manager would do: move the main window's client area to this place on the
  /// screen.
  void MoveWindow(int client_left, int client_top);
  /// What a window manager would do: change the main window's state; the host then brings it
  /// about itself.
  void ChangeWindowState(TWindowState state);
  /// What a window that covered the main window does as it goes: all its pixels are lost, to be
  /// put again.
  void ExposeWindow();
  /// Another program's window takes the keyboard focus.
  void FocusElsewhere();

  /// The main window, as the program left it.
  struct TMainWindow {
    bool open = false;              ///< made and not yet closed
    bool visible = false;           ///< on the screen (not minimised)
    std::string title;              ///< its frame's title, UTF-8
    TRect client;                   ///< on the screen
    TWindowState state = wsNormal;  ///< as the host last set it
    bool on_top = false;            ///< asked to stay above other windows
    TCursor cursor = crDefault;     ///< the pointer's shape over it
    bool focused = false;           ///< it has the keyboard focus
    TSurface pixels;                ///< what it shows, as of the last update
    std::uint64_t presents = 0;     ///< its updates so far
  };
  /// The latest main window's record, kept after it closed until the next one opens. It hides
  /// TWindowHost::MainWindow, which gives the window's TFormWindow while the loop runs.
  const TMainWindow& MainWindow() const;
  /// How many updates of the main window are kept (Presents); older ones go.
  static constexpr std::size_t kKeptPresents = 1024;
  /// How many records of windows of our own drawing are kept (Windows); the oldest closed ones
  /// go, open ones stay.
  static constexpr std::size_t kKeptWindows = 64;
  /// How many cursor shapes are kept (Cursors); older ones go.
  static constexpr std::size_t kKeptCursors = 64;
  /// One update of the main window: the time and the areas put on the screen together.
  struct TPresent {
    std::uint64_t time;        ///< on the virtual clock (Now)
    std::vector<TRect> areas;  ///< client coordinates, clipped to the window and merged
  };
  /// The latest updates, oldest first.
  const std::deque<TPresent>& Presents() const;
  /// A window of our own drawing, open or closed.
  struct TOpened {
    int id;                               ///< for Pointer and RequestClose; 0, 1, ... as opened
    TOwnWindowKind kind;                  ///< a hint, a menu level or a box
    std::string caption;                  ///< owBox: the title of its frame
    TRect bounds;                         ///< the client area on the screen
    std::uint64_t opened;                 ///< when, on the virtual clock
    std::optional<std::uint64_t> closed;  ///< when, on the virtual clock; none while open
    bool focused = false;                 ///< it has the keyboard focus
    TSurface pixels;                      ///< as of its last update
    int presents = 0;                     ///< its updates so far
  };
  /// The windows open now and the latest closed ones, in the order they were opened.
  const std::deque<TOpened>& Windows() const;
  /// The latest cursor shapes set over the main window, in order.
  const std::deque<TCursor>& Cursors() const;
  /// True when a loop ended because nothing could happen any more: no timer, no scripted step
  /// and no watched descriptor. The host then ends the loop as a close of the main window does.
  bool EndedIdle() const;

 private:
  class TDriver;
  class TWindow;
  TDriver& driver_;
};

}  // namespace ui
