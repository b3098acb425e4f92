// THeadlessSystem: a window system without a display, for tests and tools: the window host on a
// display of memory. While it lives, TApplication::Run "shows" the main form in a window of
// memory and runs the message loop on a virtual clock that jumps to the next deadline (a timer,
// or a step scripted with At), so a run of any length takes no time and is exactly repeatable.
// There is no window manager: the host brings the window states about itself. Input is
// synthetic (Pointer, Key, RequestClose, ...) and goes where a display would send it: the
// pointer to the window it is over, or to the window that has the capture; keys to the window
// with the keyboard focus. What the windows show is kept: the main window as the program left
// it, the windows of our own drawing (boxes, hints, menus) open now and the latest closed ones,
// the latest updates of the main window and the latest cursor shapes set; what is kept of a run
// stays the same size however long it runs.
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

class THeadlessSystem : public TWindowHost {
 public:
  struct TOptions {
    int screen_width = 1024;
    int screen_height = 768;
    int pixels_per_inch = 96;
  };
  // Installs the system, its message boxes and its screen's metrics; EInvalidOperation while
  // another window system is installed.
  explicit THeadlessSystem(const TOptions& options);
  THeadlessSystem() : THeadlessSystem(TOptions{}) {}
  ~THeadlessSystem() override;

  // Nanoseconds on the virtual clock since the system was made.
  std::uint64_t Now() const;
  static constexpr std::uint64_t kMillisecond = 1'000'000;
  // Runs `action` on the loop when the clock reaches `time`, after the timers due then; steps
  // of one time run in the order they were scripted.
  void At(std::uint64_t time, std::function<void()> action);

  // Synthetic input, delivered at once. The pointer is in the main window, in the window of our
  // own drawing with the id `window` (TOpened::id), or on the desktop outside every window of
  // the program (screen coordinates); while a window has the capture, it gets the message in
  // its own coordinates instead, and a message on the desktop without a capture goes nowhere.
  static constexpr int kMainWindow = -1;
  static constexpr int kDesktop = -2;
  void Pointer(const TPointerMessage& message, int window = kMainWindow);
  // A key, to the window with the keyboard focus.
  void Key(const TKeyMessage& message);
  // A key pressed and released.
  void Type(std::uint16_t key, TShiftState shift = {});
  // What a window manager would do: close the main window (or the box `window`), resize its
  // client area, move it, or change its state; and what a window that covered it and went does:
  // its pixels are lost.
  void RequestClose(int window = kMainWindow);
  void ResizeWindow(int client_width, int client_height);
  void MoveWindow(int client_left, int client_top);
  void ChangeWindowState(TWindowState state);
  void ExposeWindow();
  // Another program's window takes the keyboard focus.
  void FocusElsewhere();

  // The main window, as the program left it.
  struct TMainWindow {
    bool open = false;     // made and not yet closed
    bool visible = false;  // on the screen (not minimised)
    std::string title;
    TRect client;  // on the screen
    TWindowState state = wsNormal;
    bool on_top = false;         // asked to stay above other windows
    TCursor cursor = crDefault;  // the pointer's shape over it
    bool focused = false;        // it has the keyboard focus
    TSurface pixels;             // what it shows, as of the last update
    std::uint64_t presents = 0;  // its updates so far
  };
  const TMainWindow& MainWindow() const;
  // How many of each kind of record are kept; older ones go.
  static constexpr std::size_t kKeptPresents = 1024;
  static constexpr std::size_t kKeptWindows = 64;
  static constexpr std::size_t kKeptCursors = 64;
  // One update of the main window: the time and the areas put on the screen together.
  struct TPresent {
    std::uint64_t time;
    std::vector<TRect> areas;
  };
  // The latest updates, oldest first.
  const std::deque<TPresent>& Presents() const;
  // A window of our own drawing, open or closed.
  struct TOpened {
    int id;  // for Pointer and RequestClose: 0 for the first opened, counting up
    TOwnWindowKind kind;
    std::string caption;
    TRect bounds;
    std::uint64_t opened;
    std::optional<std::uint64_t> closed;
    bool focused = false;
    TSurface pixels;  // as of its last update
    int presents = 0;
  };
  // The windows open now and the latest closed ones, in the order they were opened.
  const std::deque<TOpened>& Windows() const;
  // The latest cursor shapes set, in order.
  const std::deque<TCursor>& Cursors() const;
  // True when a loop ended because nothing could happen any more: no timer, no scripted step
  // and no watched descriptor.
  bool EndedIdle() const;

 private:
  class TDriver;
  class TWindow;
  TDriver& driver_;
};

}  // namespace ui
