// THeadlessSystem: a window system without a display, for tests and tools. While it lives,
// TApplication::Run "shows" the main form in a window of memory and runs the message loop on a
// virtual clock that jumps to the next deadline (a timer, or a step scripted with At), so a
// run of any length takes no time and is exactly repeatable. Input is synthetic (Pointer, Key,
// RequestClose, ...), and everything the program asked to show is recorded: each present of
// the main window, the windows of our own drawing that were opened (boxes, hints, menus) and
// the cursor shapes set. Message boxes are drawn by TMessageBoxWindow and answered by scripted
// keys or clicks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/forms/Dialogs.h"
#include "ui/forms/Form.h"
#include "ui/forms/MessageLoop.h"
#include "ui/forms/WindowSystem.h"
#include "ui/graphics/Surface.h"

namespace ui {

class THeadlessSystem : public TWindowSystem, private TLoopBackend {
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
  // Puts back the message box hook found and leaves the application without a window system.
  ~THeadlessSystem() override;
  THeadlessSystem(const THeadlessSystem&) = delete;
  THeadlessSystem& operator=(const THeadlessSystem&) = delete;

  // Nanoseconds on the virtual clock since the system was made.
  std::uint64_t Now() override { return now_; }
  static constexpr std::uint64_t kMillisecond = 1'000'000;
  // Runs `action` on the loop when the clock reaches `time`, after the timers due then; steps
  // of one time run in the order they were scripted.
  void At(std::uint64_t time, std::function<void()> action);

  // Synthetic input, delivered at once. Pointer goes to the main form, or to the window of our
  // own drawing `window` (an index into Windows()); while a box is open the main form gets
  // none. Keys go to the newest open box, else to the main form.
  static constexpr int kMainWindow = -1;
  void Pointer(const TPointerMessage& message, int window = kMainWindow);
  void Key(const TKeyMessage& message);
  // A key pressed and released.
  void Type(std::uint16_t key, TShiftState shift = {});
  // What a window manager would do: close the main window (or the box `window`), resize its
  // client area, move it, or change its state.
  void RequestClose(int window = kMainWindow);
  void ResizeWindow(int client_width, int client_height);
  void MoveWindow(int client_left, int client_top);
  void ChangeWindowState(TWindowState state);

  // The main window, as the program left it.
  struct TMainWindow {
    bool open = false;  // shown and not yet closed
    std::string title;
    TRect client;  // on the screen
    TWindowState state = wsNormal;
    bool on_top = false;  // asked to stay above other windows
    TSurface pixels;      // what it shows, as of the last present
  };
  const TMainWindow& MainWindow() const { return main_; }
  // One update of the main window: the time and the areas put on the screen together.
  struct TPresent {
    std::uint64_t time;
    std::vector<TRect> areas;
  };
  const std::vector<TPresent>& Presents() const { return presents_; }
  // A window of our own drawing that was opened.
  struct TOpened {
    TOwnWindowKind kind;
    std::string caption;
    TRect bounds;
    std::uint64_t opened;
    std::optional<std::uint64_t> closed;
    TSurface pixels;  // as of its last present
    int presents = 0;
  };
  const std::vector<TOpened>& Windows() const { return windows_; }
  // The cursor shapes the program set, in order.
  const std::vector<TCursor>& Cursors() const { return cursors_; }
  // True when a loop ended because nothing could happen any more: no timer, no scripted step
  // and no watched descriptor.
  bool EndedIdle() const { return ended_idle_; }

  void RunMessageLoop(TApplication& application, TForm& main_form) override;
  bool RunUntil(const std::function<bool()>& done) override;
  std::unique_ptr<TOwnWindow> OpenWindow(const TOwnWindowRequest& request,
                                         TOwnWindowClient& client) override;
  void Watch(int fd, std::function<void()> ready) override;
  void Unwatch(int fd) override;

 private:
  class TWindow;
  class TOwn;
  struct TStep {
    std::uint64_t time;
    std::uint64_t order;
    std::function<void()> action;
  };

  void Present() override;
  void Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
            std::vector<bool>& ready) override;
  TOwn* OpenBox();

  TMessageLoop loop_;
  std::uint64_t now_ = 0;
  std::vector<TStep> steps_;
  std::uint64_t step_order_ = 0;
  TWindow* window_ = nullptr;  // while RunMessageLoop runs
  std::vector<TOwn*> own_;     // open, oldest first
  TMainWindow main_;
  std::vector<TPresent> presents_;
  std::vector<TOpened> windows_;
  std::vector<TCursor> cursors_;
  bool ended_idle_ = false;
  TMessageBoxHook previous_hook_;
};

}  // namespace ui
