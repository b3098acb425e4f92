// TWaylandWindow: one window of the Wayland display driver (WaylandDisplay.h). A form's window
// and a box are toplevels (xdg_toplevel, framed through libdecor where the compositor draws no
// frame); a hint and a menu level are popups (xdg_popup) on a window of ours, a menu's with a
// grab, so that a click outside the program closes it. Its pixels go through wl_shm buffers
// (ShmBuffers.h): each put copies only the areas that changed, damages only them, and waits
// for the compositor's frame callback before the next one.
//
// A Wayland client does not know where its windows are on the screen, nor can it place them:
// a window keeps the place it was asked for as its own origin, and the popups open at their
// places relative to their parents' origins, so that the program's screen coordinates stay
// consistent among its windows. Internal to the Wayland layer.
#pragma once

#include <cstdint>
#include <string>

#include "ShmBuffers.h"
#include "ui/forms/WindowDriver.h"

struct libdecor_configuration;
struct libdecor_frame;
struct wl_callback;
struct wl_surface;
struct xdg_popup;
struct xdg_surface;

namespace ui {

class TWaylandDisplay;

class TWaylandWindow : public TWindowDriver {
 public:
  // Raises rtl::EOutOfResources when the compositor cannot show such a window (a popup with no
  // window of ours to open on).
  TWaylandWindow(TWaylandDisplay& display, const TWindowRequest& request, TWindowEvents& events);
  ~TWaylandWindow() override;

  TWindowEvents& Events() const { return events_; }
  TWindowKind Kind() const { return kind_; }
  bool Toplevel() const { return kind_ == wkForm || kind_ == wkBox; }
  wl_surface* Surface() const { return surface_; }
  // The window's title, also of a popup (which shows none).
  const std::string& Title() const { return title_; }
  TCursor Cursor() const { return cursor_; }
  // The toplevel a popup opens on, through its parents; the window itself for a toplevel.
  TWaylandWindow& Root();
  // On the screen, or on its way there: a popup whose parent went is not.
  bool Shown() const { return Toplevel() || popup_ != nullptr; }
  // The popup's parent went: the popup goes from the screen too, and its client is told.
  void Orphan();

  void SetTitle(const std::string& title) override;
  void SetClient(const TRect& client) override;
  TRect Client() const override;
  TPoint FrameOffset() const override { return TPoint{}; }
  void SetState(TWindowState state) override;
  // Wayland has no stacking of a client's own: the compositor keeps it.
  void SetOnTop(bool) override {}
  void SetCursor(TCursor cursor) override;
  void Capture(bool captured) override;
  // A client cannot take the keyboard on Wayland: the compositor gives it to new toplevels
  // and back to the one left when a window closes.
  void Focus() override {}
  bool PutReady() override;
  void Put(const TSurface& from, std::span<const TRect> changed, std::span<const TRect> lost,
           std::uint32_t fill) override;
  std::uint64_t Puts() const override { return puts_; }
  std::uint64_t PutsShown() override { return frame_ != nullptr ? puts_ - 1 : puts_; }

 private:
  static void Configure(libdecor_frame* frame, libdecor_configuration* configuration, void* data);
  static void CloseFrame(libdecor_frame* frame, void* data);
  static void CommitFrame(libdecor_frame* frame, void* data);
  static void DismissPopup(libdecor_frame* frame, const char* seat, void* data);
  static void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial);
  static void PopupConfigure(void* data, xdg_popup* popup, std::int32_t x, std::int32_t y,
                             std::int32_t width, std::int32_t height);
  static void PopupDone(void* data, xdg_popup* popup);
  static void FrameDone(void* data, wl_callback* callback, std::uint32_t time);

  // The toplevel's frame, shown; asks for the state the window is to have.
  void MakeFrame();
  void MakePopup(const TRect& client);
  // Where the client area lies in the window's geometry (popups are placed in the latter).
  TPoint ContentInFrame() const;
  // Takes the toplevel off the screen (minimised by the program: Wayland gives a client no
  // way back but to show the window anew).
  void Unmap();
  // The size of the window as the compositor configured it, or as the program asked.
  void Resize(int width, int height);

  TWaylandDisplay& display_;
  TWindowEvents& events_;
  const TWindowKind kind_;
  std::string title_;
  TWaylandWindow* owner_ = nullptr;   // a box's
  TWaylandWindow* parent_ = nullptr;  // a popup's
  wl_surface* surface_ = nullptr;
  libdecor_frame* frame_decor_ = nullptr;  // a toplevel's
  xdg_surface* xdg_surface_ = nullptr;     // a popup's
  xdg_popup* popup_ = nullptr;
  TShmBuffers buffers_;
  wl_callback* frame_ = nullptr;  // the frame callback of the last put, until done

  TPoint origin_;  // where the program put the client area
  int width_ = 1;
  int height_ = 1;
  int floating_width_ = 1;  // the size out of the maximised state
  int floating_height_ = 1;
  TWindowState state_ = wsNormal;  // as asked or configured
  bool maximized_ = false;         // as the compositor configured it
  bool minimized_ = false;         // asked by the program, and not shown again since
  bool configured_ = false;        // the compositor configured the window: it can show pixels
  TCursor cursor_ = crDefault;
  std::uint64_t puts_ = 0;
};

}  // namespace ui
