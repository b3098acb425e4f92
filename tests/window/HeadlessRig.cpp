/*
 * Plays both the user and the observer against the headless window system. SetUp creates the
 * system that the other methods work on, so it has to run first; queries read the state recorded
 * there, and window changes and keys are passed straight on. Pointer input goes through Send
 * instead, which works from the kept position, the held buttons and the window last entered.
 */
#include "HeadlessRig.h"

#include <string>

namespace window_test {
void THeadlessRig::SetUp() {
  system_ = std::make_unique<ui::THeadlessSystem>();
}

void THeadlessRig::TearDown() {
  system_.reset();
}

bool THeadlessRig::Visible() {
  return system_->MainWindow().open && system_->MainWindow().visible;
}

std::string THeadlessRig::Title() {
  return system_->MainWindow().title;
}

ui::TRect THeadlessRig::Client() {
  return system_->MainWindow().client;
}

ui::TPoint THeadlessRig::FrameCorner() {
  const ui::TRect client = Client();
  return ui::TPoint{client.Left - ui::TForm::kFrameBorder, client.Top - ui::TForm::kClientTop};
}

ui::TWindowState THeadlessRig::State() {
  return system_->MainWindow().state;
}

std::optional<bool> THeadlessRig::OnTop() {
  return system_->MainWindow().on_top;
}

ui::TSurface THeadlessRig::Pixels() {
  return system_->MainWindow().pixels;
}

std::string THeadlessRig::Cursor() {
  return std::to_string(system_->MainWindow().cursor);
}

bool THeadlessRig::Focused() {
  return system_->MainWindow().focused;
}

std::vector<TShownWindow> THeadlessRig::OwnWindows() {
  std::vector<TShownWindow> shown;
  // Closed windows stay in the system's list and have to be skipped.
  for (const auto& w : system_->Windows())
    if (!w.closed) shown.push_back(TShownWindow{w.caption, w.bounds, w.focused});
  return shown;
}

void THeadlessRig::Resize(int client_width, int client_height) {
  system_->ResizeWindow(client_width, client_height);
}

// The system places the client area, so the frame's offsets are added here; FrameCorner subtracts
// the same ones.
void THeadlessRig::MoveFrame(int left, int top) {
  system_->MoveWindow(left + ui::TForm::kFrameBorder, top + ui::TForm::kClientTop);
}

void THeadlessRig::ChangeState(ui::TWindowState state) {
  system_->ChangeWindowState(state);
}

void THeadlessRig::Close() {
  system_->RequestClose();
}

void THeadlessRig::Cover() {
  system_->ExposeWindow();
}

void THeadlessRig::FocusElsewhere() {
  system_->FocusElsewhere();
}

void THeadlessRig::Send(ui::TPointerAction action, ui::TMouseButton button) {
  ui::TPointerMessage m;
  m.action = action;
  m.button = button;
  m.shift = held_;
  // The newest window of our own drawing under the pointer, else the main window, else the
  // desktop.
  int under = ui::THeadlessSystem::kDesktop;
  ui::TPoint origin{};
  const auto& windows = system_->Windows();
  // The list runs oldest first, hence the walk from its end.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (!it->closed && it->bounds.Contains(pointer_.X, pointer_.Y)) {
      under = it->id;
      origin = ui::TPoint{it->bounds.Left, it->bounds.Top};
      break;
    }
  const ui::TRect client = Client();
  if (under == ui::THeadlessSystem::kDesktop && Visible() &&
      client.Contains(pointer_.X, pointer_.Y)) {
    under = ui::THeadlessSystem::kMainWindow;
    origin = ui::TPoint{client.Left, client.Top};
  }
  // As a display does, the window the pointer leaves hears of it (unless a button holds it).
  if (under != over_ && held_.Empty() && action == ui::paMove) {
    // The old window gets its leave before the new one gets the move.
    ui::TPointerMessage leave;
    leave.action = ui::paLeave;
    if (over_ != ui::THeadlessSystem::kDesktop) system_->Pointer(leave, over_);
  }
  if (action == ui::paMove) over_ = under;
  // Windows get coordinates relative to their own corner: the pointer at 512, 384 over a window at
  // 100, 80 gives 412, 304. On the desktop the origin is 0, 0.
  m.x = pointer_.X - origin.X;
  m.y = pointer_.Y - origin.Y;
  system_->Pointer(m, under);
}

void THeadlessRig::PointerTo(ui::TPoint screen) {
  pointer_ = screen;
  Send(ui::paMove);
}

void THeadlessRig::Press(ui::TMouseButton button) {
  // Done before sending, so that the press already reports its own button as held; Release
  // likewise takes it out first, so its message no longer does.
  held_.Include(ui::HeldState(button));
  Send(ui::paDown, button);
}

void THeadlessRig::Release(ui::TMouseButton button) {
  held_.Exclude(ui::HeldState(button));
  Send(ui::paUp, button);
}

void THeadlessRig::Type(std::uint16_t key) {
  system_->Type(key);
}

}  // namespace window_test
