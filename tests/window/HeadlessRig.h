// The contract's rig for the headless window system: the clock is virtual, so a run takes no
// time and every wait is exact; the user's actions go straight to the system's synthetic input.
#pragma once

#include <memory>

#include "WindowRig.h"
#include "ui/headless/HeadlessSystem.h"

namespace window_test {

class THeadlessRig : public TRig {
 public:
  static constexpr const char* kName = "Headless";
  void SetUp() override;
  void TearDown() override;
  ui::TWindowHost& Host() override { return *system_; }
  bool WindowManager() const override { return false; }
  bool UserChangesState() const override { return true; }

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
  std::uint64_t Now() override { return system_->Now(); }
  std::uint64_t Patience() const override { return 60'000 * ui::THeadlessSystem::kMillisecond; }
  std::uint32_t Beat() const override { return 1; }

 private:
  // The pointer message of `action` where the pointer is, to the window under it.
  void Send(ui::TPointerAction action, ui::TMouseButton button = ui::mbLeft);

  std::unique_ptr<ui::THeadlessSystem> system_;
  ui::TPoint pointer_{512, 384};
  ui::TShiftState held_;
  int over_ = ui::THeadlessSystem::kDesktop;  // the window the pointer was last in
};

}  // namespace window_test
