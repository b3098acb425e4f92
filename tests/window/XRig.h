// The contract's rig for the SDL window system on an X server of the test's own (Xvfb), bare or
// under a window manager (openbox): what the display shows is read back through a connection
// of the test's own, and XTest plays the user.
#pragma once

#include "PrivateX.h"  // first: it brings gtest, which X11's macros would break

#include <X11/Xlib.h>

#include <memory>

#include "WindowRig.h"
#include "ui/platform/Display.h"

namespace window_test {

class TXRig : public TRig {
 public:
  explicit TXRig(bool window_manager) : window_manager_(window_manager) {}
  void SetUp() override;
  void TearDown() override;
  ui::TWindowHost& Host() override { return display_->Host(); }
  bool WindowManager() const override { return window_manager_; }
  bool UserChangesState() const override { return window_manager_; }

  bool Visible() override;
  std::string Title() override;
  ui::TRect Client() override;
  ui::TPoint FrameCorner() override;
  ui::TWindowState State() override;
  std::optional<bool> OnTop() override;
  ui::TSurface Pixels() override;
  std::string Cursor() override;
  bool Focused() override;
  std::vector<TShownWindow> OwnWindows() override;

  void Resize(int client_width, int client_height) override;
  void MoveFrame(int left, int top) override;
  void ChangeState(ui::TWindowState state) override;
  void Close() override;
  void Cover() override;
  void FocusElsewhere() override;
  void PointerTo(ui::TPoint screen) override;
  void Press(ui::TMouseButton button) override;
  void Release(ui::TMouseButton button) override;
  void Type(std::uint16_t key) override;

 protected:
  std::uint64_t Now() override;
  std::uint64_t Patience() const override { return 20'000'000'000; }
  std::uint32_t Beat() const override { return 5; }

 private:
  // The main form's window; 0 while there is none.
  ::Window Main() const;
  // Waits until the server has handled the requests the program made so far.
  void Sync() const;
  std::vector<std::string> NetWmState();
  // Sends the client message `type` about the main window to the root, as pagers and the
  // user's clicks on a frame do.
  void AskManager(const char* type, long a, long b, long c);

  const bool window_manager_;
  platform_test::TXServer server_;
  platform_test::TWindowManager manager_;
  std::unique_ptr<ui::TDisplay> display_;
  ::Display* user_ = nullptr;
  ::Window elsewhere_ = 0;
};

class TBareXRig : public TXRig {
 public:
  static constexpr const char* kName = "Xvfb";
  TBareXRig() : TXRig(false) {}
};

class TOpenboxRig : public TXRig {
 public:
  static constexpr const char* kName = "Openbox";
  TOpenboxRig() : TXRig(true) {}
};

}  // namespace window_test
