// What the window contract asks of a window system under test (a rig): running the application
// step by step, what the display shows, and what a user or a window manager does. One rig per
// window system: the headless one (HeadlessRig.h), SDL on an X server of the test's own, bare or
// under a window manager (XRig.h), and the Wayland one on a compositor of the test's own
// (WaylandRig.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/forms/Form.h"
#include "ui/forms/WindowHost.h"
#include "ui/graphics/Surface.h"
#include "ui/graphics/Types.h"

namespace window_test {

// One step of a run: waits until `until` holds (at once without one), then does `then`.
struct TStep {
  std::string what;  // for the failure when the wait is in vain
  std::function<bool()> until;
  std::function<void()> then;
};

// A window of our own drawing as the display shows it.
struct TShownWindow {
  std::string title;
  ui::TRect client;  // on the screen
  bool focused = false;
};

class TRig {
 public:
  virtual ~TRig() = default;
  // Installs the window system, with what it needs (a server, a window manager); adds a fatal
  // failure when it cannot.
  virtual void SetUp() = 0;
  virtual void TearDown() = 0;
  virtual ui::TWindowHost& Host() = 0;
  // A window manager frames the windows, places them and changes their states.
  virtual bool WindowManager() const = 0;
  // The user can change the window's state (by a manager's frame, or as the headless system
  // plays one).
  virtual bool UserChangesState() const = 0;
  // The program places its windows where it asks (a Wayland compositor places them itself).
  virtual bool ProgramPlacesWindows() const { return true; }
  // A window that another one covered for a while has lost its pixels (not on a compositor,
  // which keeps them).
  virtual bool LosesPixels() const { return true; }

  // Runs the application (its main form made) through `steps`, and ends it after the last. A
  // step that waits longer than the rig's patience fails the test and ends the run.
  void Run(std::vector<TStep> steps);
  // The main form's window is on the screen with all the form drew.
  bool Shown();
  // Updates of the main window sent so far.
  std::uint64_t Puts();

  // What the display shows of the main window.
  virtual bool Visible() = 0;
  virtual std::string Title() = 0;
  virtual ui::TRect Client() = 0;  // on the screen
  // The frame's outer corner: the manager's frame, or without one where the form's frame
  // metrics put it.
  virtual ui::TPoint FrameCorner() = 0;
  virtual ui::TWindowState State() = 0;
  // Kept above the other windows; nothing where the display does not say.
  virtual std::optional<bool> OnTop() = 0;
  virtual ui::TSurface Pixels() = 0;
  // The pointer's shape where it is: the same string for the same shape.
  virtual std::string Cursor() = 0;
  // The main window has the keyboard focus.
  virtual bool Focused() = 0;
  // The windows of our own drawing on the screen.
  virtual std::vector<TShownWindow> OwnWindows() = 0;
  // A place on the screen outside every window of the program.
  virtual ui::TPoint Desktop() { return ui::TPoint{1000, 740}; }

  // What the user or a window manager does.
  virtual void Resize(int client_width, int client_height) = 0;
  virtual void MoveFrame(int left, int top) = 0;
  virtual void ChangeState(ui::TWindowState state) = 0;  // where UserChangesState
  virtual void Close() = 0;
  // Another window covers the main window and goes: its pixels are lost.
  virtual void Cover() = 0;
  // Another program's window takes the keyboard focus.
  virtual void FocusElsewhere() = 0;
  virtual void PointerTo(ui::TPoint screen) = 0;
  virtual void Press(ui::TMouseButton button) = 0;
  virtual void Release(ui::TMouseButton button) = 0;
  // A key pressed and released, for the window with the keyboard focus.
  virtual void Type(std::uint16_t key) = 0;

  void Click(ui::TPoint screen, ui::TMouseButton button = ui::mbLeft) {
    PointerTo(screen);
    Press(button);
    Release(button);
  }
  // The window of our own drawing titled `title` on the screen, if there is one.
  std::optional<TShownWindow> OwnWindow(const std::string& title);

 protected:
  // Nanoseconds on the loop's clock, how long a step may wait, and the milliseconds between
  // looks at what the steps wait for.
  virtual std::uint64_t Now() = 0;
  virtual std::uint64_t Patience() const = 0;
  virtual std::uint32_t Beat() const = 0;
};

}  // namespace window_test
