// The contract's rig for the Wayland window system on a compositor of the test's own (weston's
// X11 backend, nested on an Xvfb of the test's own): what the compositor shows is read from its
// own account, as weston's debug protocol gives it (the scene graph: the windows, their
// titles, places and sizes; the protocol log: what it told the program of the keyboard, what the
// program told it of the pointer's shape), and the pixels from the X window weston draws its
// output in; XTest on that server plays the user, whose input weston gets from there.
//
// A Wayland client neither knows nor chooses where its windows are: the places the rig reports
// are the compositor's, moved so that the main window is where the program believes it is
// (the program's screen coordinates and the rig's then agree); the program's own places are
// not checked (ProgramPlacesWindows is false). The compositor keeps every window's pixels, so
// nothing is lost to another window (LosesPixels is false), and minimising is the program's
// alone: a user cannot restore a window on weston.
#pragma once

#include "PrivateX.h"  // first: it brings gtest, which X11's macros would break

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "WindowRig.h"
#include "ui/platform/Display.h"

namespace window_test {

class TWaylandRig : public TRig {
 public:
  static constexpr const char* kName = "Weston";
  void SetUp() override;
  void TearDown() override;
  ui::TWindowHost& Host() override { return display_->Host(); }
  bool WindowManager() const override { return true; }
  bool UserChangesState() const override { return true; }
  bool ProgramPlacesWindows() const override { return false; }
  bool LosesPixels() const override { return false; }

  bool Visible() override;
  std::string Title() override;
  ui::TRect Client() override;
  ui::TPoint FrameCorner() override;
  ui::TWindowState State() override;
  std::optional<bool> OnTop() override { return std::nullopt; }
  ui::TSurface Pixels() override;
  std::string Cursor() override;
  bool Focused() override;
  std::vector<TShownWindow> OwnWindows() override;
  ui::TPoint Desktop() override;

  void Resize(int client_width, int client_height) override;
  void MoveFrame(int, int) override {}
  void ChangeState(ui::TWindowState state) override;
  void Close() override;
  void Cover() override {}
  void FocusElsewhere() override;
  void PointerTo(ui::TPoint screen) override;
  void Press(ui::TMouseButton button) override;
  void Release(ui::TMouseButton button) override;
  void Type(std::uint16_t key) override;

 protected:
  std::uint64_t Now() override;
  std::uint64_t Patience() const override { return 20'000'000'000; }
  std::uint32_t Beat() const override { return 5; }

 public:
  // A view of weston's scene graph.
  struct TView {
    std::string role;  // xdg_toplevel, xdg_popup, wl_subsurface, ...
    int pid = 0;
    int surface = 0;    // the client's id of its wl_surface
    std::string title;  // a toplevel's
    ui::TRect place;    // on the compositor's output
  };

 private:
  // The program's views, as weston has them now.
  std::vector<TView> Scene();
  const TView* MainView(const std::vector<TView>& scene);
  // The id of the main window's surface; 0 while there is none.
  int MainSurface();
  // From the compositor's places to the program's, and back.
  ui::TPoint Offset(const std::vector<TView>& scene);
  // What the compositor was told and said of the program so far, read from its protocol log
  // once the compositor has handled all the program sent.
  struct TLogged {
    int keyboard = 0;  // the surface with the keyboard
    std::string cursor;
  };
  TLogged Logged();
  // The protocol log's size now; whether weston told a client one of `told` ("wl_pointer.motion")
  // in the log after `since`.
  std::uintmax_t LogSize() const;
  std::string Told(std::uintmax_t since, const std::vector<const char*>& told);
  // Waits until weston has taken the input played since `since`: it told a client one of
  // `told`, which it returns (at once, "", for none told). A failure when it does not within
  // the rig's patience.
  std::string Played(std::uintmax_t since, const std::vector<const char*>& told);
  // A menu of the program's holds the seat, and `at` on the output is outside its windows.
  bool MenuGrabs(ui::TPoint at);
  // Moves the pointer to `at` on the compositor's output.
  void PointerOnOutput(ui::TPoint at,
                       std::vector<const char*> told = {"wl_pointer.motion", "wl_pointer.enter",
                                                        "wl_pointer.leave"});
  // Presses or releases `button` (X's number).
  void Button(unsigned button, bool down, std::vector<const char*> told = {"wl_pointer.button"});
  // Drags with `button` from `from` to `to` on the output, the Super key held: weston's own
  // resize (right) of the window there.
  void Drag(unsigned button, ui::TPoint from, ui::TPoint to);
  // A click on the frame's button `from_right` buttons from its right end.
  void ClickFrameButton(int from_right);

  platform_test::TXServer server_;
  platform_test::TWeston weston_;
  std::unique_ptr<platform_test::TChild> log_;  // weston-debug proto
  std::string log_path_;
  std::unique_ptr<platform_test::TChild> elsewhere_;
  std::unique_ptr<ui::TDisplay> display_;
  ::Display* user_ = nullptr;
  ::Window output_ = 0;  // weston's window on the X server
  ui::TPoint output_at_;
  std::optional<ui::TPoint> pointer_;  // where the rig put the pointer on the output
};

}  // namespace window_test
