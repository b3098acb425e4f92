// TFormWindow: the SDL window showing the main form, attached to the form as its host. It
// keeps the window's title, place, size and state in step with the form both ways, shows the
// parts of the form's surface that changed, and sets the pointer's shape. Internal to the
// platform layer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/core/Component.h"
#include "ui/forms/DirtyAreas.h"
#include "ui/forms/Form.h"
#include "ui/forms/WindowSystem.h"

struct SDL_Window;
union SDL_Event;

namespace ui {

class TMessageLoop;
class TShmImage;

class TFormWindow : public TComponent, public TFormHost {
 public:
  // Opens the window for `form`: the caption as title, the client area of the form's client
  // size, in the form's window state, placed so that the frame begins at the form's Left and
  // Top (under a window manager, which draws the frame; without one, where a frame of the
  // form's metrics would put the client). `icon` is an ICO file (none when empty or
  // unreadable). Closing, or the form freed, closes `loop`. Raises rtl::EOutOfResources when
  // the window, or pixels to show in it, cannot be had.
  TFormWindow(TForm& form, std::span<const std::uint8_t> icon, bool window_manager,
              TMessageLoop& loop);
  ~TFormWindow() override;
  std::string_view ClassName() const override { return "TFormWindow"; }

  SDL_Window* Window() const { return window_; }
  std::uint32_t Id() const { return id_; }
  // The form shown; null once it was freed.
  TForm* Form() const { return form_; }

  // An event of this window (SDL_WINDOWEVENT), or an X event about it.
  void WindowEvent(const SDL_Event& event);
  // The X server said that the window no longer exists: it ends like a close.
  void CheckGone();
  // Repaints what the form has marked (TWinControl::Update) and shows every area changed since
  // the last call, in one update of the window; nothing when nothing changed, and nothing on
  // X11 before the window was first exposed. Waits, keeping the areas, while the server still
  // reads the last update. Through the shared image only the pixels that differ from what the
  // window shows go out.
  void Present();
  // The descriptor to wait on while a present waits for the server; -1 otherwise.
  int PresentWaitsOn() const;
  // The updates of the window so far.
  std::uint64_t Presents() const { return presents_; }

  void SurfaceChanged(const TRect& area) override;
  void FormChanged() override;
  void SetCursorShape(TCursor cursor) override;
  TPoint ClientOrigin() const override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // From the client area's place to the form's Left and Top.
  TPoint FrameOffset() const;
  void ApplyState(TWindowState state);
  void Resized(int client_width, int client_height);
  void Moved(int client_left, int client_top);
  TRect WindowRect() const;
  // Shows the changed and lost areas through the shared image; false when the image failed.
  // Raises rtl::EOutOfMemory when its memory cannot be had.
  bool PutImage(std::uint32_t fill);

  TForm* form_;
  TMessageLoop& loop_;
  SDL_Window* window_ = nullptr;
  std::uint32_t id_ = 0;
  unsigned long xwindow_ = 0;  // 0 on other video drivers
  bool window_manager_;
  TWindowState state_ = wsNormal;  // as shown
  bool on_top_ = false;            // asked of the window manager
  // Without a window manager: the form's place before it was maximised.
  std::optional<TRect> normal_;
  bool minimised_from_maximised_ = false;
  bool restore_to_normal_ = false;      // un-minimised, the window is to lose its maximised state
  std::uint64_t restore_deadline_ = 0;  // SDL ticks
  bool syncing_ = false;                // the window is telling the form
  TDirtyAreas dirty_;                   // changed by the form since the last present
  TDirtyAreas lost_;  // to be shown again whatever they hold (exposed, the window remade)
  std::unique_ptr<TShmImage> image_;  // null: SDL's window surface
  bool image_holds_window_ = false;   // the image holds every pixel the window shows
  std::vector<TRect> shown_;          // the areas of the last present, clipped
  bool exposed_ = true;               // X11: the server asked for the pixels once
  bool waiting_ = false;              // a present waits for the server
  std::uint64_t presents_ = 0;
};

}  // namespace ui
