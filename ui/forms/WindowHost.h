#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ui/core/Set.h"
#include "ui/forms/Dialogs.h"
#include "ui/forms/MessageLoop.h"
#include "ui/forms/WindowDriver.h"
#include "ui/forms/WindowSystem.h"

namespace ui {

class TFormWindow;

/// The one host of the program's windows, whatever window system shows them. It runs the
/// message loop on its display driver (WindowDriver.h), shows the main form in a TFormWindow,
/// opens the windows of our own drawing (boxes, hints, menu levels) and shows the application's
/// message boxes in them, and holds the policy of input between them:
///
/// - A box is modal: while one is open the main form gets no pointer input, and every key goes
///   to the newest box. Keys that reach a hint or a menu level go to its client (a menu's
///   tracker); the main window's go to the form.
/// - The pointer is captured (its events come to one window from anywhere on the screen) by the
///   oldest open menu level while a popup menu tracks, so that a press anywhere outside closes
///   it, and otherwise by the window a button went down in until the last button is up.
/// - The keyboard focus goes to a box when it opens; when a window of ours that has it closes, it
///   goes back to the newest box left, else the main window. Hints and menu levels never take
///   it (a display that gave it to one gets it back this way). The main window losing the focus
///   closes a popup menu.
///
/// A window system is a display driver given to a host (ui/platform's TDisplay, ui/headless's
/// THeadlessSystem); the host installs itself as the application's window system while it lives.
class TWindowHost : public TWindowSystem {
 public:
  /// Installs the host, showing windows on `display`, with its message boxes (a box the display
  /// cannot make a window for goes to the hook installed before), and gives Screen() the
  /// display's size and resolution. Raises rtl::EInvalidOperation while another window system
  /// is installed.
  explicit TWindowHost(std::unique_ptr<TDisplayDriver> display);
  /// Puts back the message box hook found, forgets the screen's metrics and leaves the
  /// application without a window system.
  ~TWindowHost() override;
  TWindowHost(const TWindowHost&) = delete;
  TWindowHost& operator=(const TWindowHost&) = delete;

  /// Shows `main_form` in a TFormWindow with the application's icon and runs the loop until
  /// that window closes (the user closed it, the form was freed, Close) or the application is
  /// terminated. Raises rtl::EOutOfResources when the display cannot make the window.
  void RunMessageLoop(TApplication& application, TForm& main_form) override;
  bool RunUntil(const std::function<bool()>& done) override;
  std::unique_ptr<TOwnWindow> OpenWindow(const TOwnWindowRequest& request,
                                         TOwnWindowClient& client) override;
  void Watch(int fd, std::function<void()> ready) override;
  void Unwatch(int fd) override;

  /// The display driver the host shows its windows on, which it owns.
  TDisplayDriver& Display() const { return *display_; }
  /// The main form's window while RunMessageLoop runs; null otherwise.
  TFormWindow* MainWindow() const { return main_; }
  /// Ends the running loop after the current round, as closing the main window does.
  void Close() { loop_.Close(); }

  /// Input of the main window (TFormWindow's), routed as the class comment says: the pointer to
  /// the form unless a box is open, and it notes the buttons held for the capture.
  void MainPointer(const TPointerMessage& message);
  /// A key of the main window: to the newest box while one is open, else to the form.
  void MainKey(const TKeyMessage& message);
  /// The main window got or lost the keyboard focus; losing it closes a popup menu.
  void MainFocusChanged(bool focused);

 private:
  class THostedWindow;
  /// The loop's rounds and what the display driver asks while it waits, answered by the host.
  class TRounds : public TLoopBackend, public TDisplayEvents {
   public:
    explicit TRounds(TWindowHost& host) : host_(host) {}
    std::uint64_t Now() override;
    void Present() override;
    void Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
              std::vector<bool>& ready) override;
    bool Over() const override;
    void Quit() override;

   private:
    TWindowHost& host_;
  };

  int ShowBox(const TMessageBox& box);
  THostedWindow* NewestBox() const;
  /// Notes the buttons of `message`, from `window`, and moves the capture where it belongs.
  void TrackButtons(TWindowDriver& window, const TPointerMessage& message);
  void UpdateCapture();
  /// An own window is closing.
  void Closing(THostedWindow& window);

  std::unique_ptr<TDisplayDriver> display_;
  TRounds rounds_{*this};
  TMessageLoop loop_{rounds_};
  TMessageBoxHook previous_hook_;
  TFormWindow* main_ = nullptr;
  std::vector<THostedWindow*> own_;  ///< open, oldest first
  TWindowDriver* captured_ = nullptr;
  TWindowDriver* pressed_in_ = nullptr;  ///< where the buttons held went down
  TShiftState held_;                     ///< ssLeft, ssRight, ssMiddle
};

}  // namespace ui
