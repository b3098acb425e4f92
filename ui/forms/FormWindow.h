#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "ui/core/Component.h"
#include "ui/forms/DirtyAreas.h"
#include "ui/forms/Form.h"
#include "ui/forms/WindowDriver.h"
#include "ui/forms/WindowSystem.h"

namespace ui {

class TWindowHost;

/// The window that shows a form, as the window host keeps it, whatever window system shows it.
/// Attached to the form as its host, it keeps the window's title, place, size, state and
/// stacking in step with the form both ways, puts what the form drew and what the window lost,
/// and closes the host's loop when the window is closed or the form freed.
class TFormWindow : public TComponent, public TFormHost, private TWindowEvents {
 public:
  /// Opens the window for `form` on the host's display: the caption as title, the form's client
  /// size, its window state and stacking, placed so that the frame begins at the form's Left and
  /// Top (under a window manager, which draws the frame; without one, where the form's own frame
  /// metrics put the client). `icon` is an ICO file, read only here. Raises
  /// rtl::EOutOfResources when the display cannot make the window; the form is then left as it
  /// was, without a host.
  TFormWindow(TWindowHost& host, TForm& form, std::span<const std::uint8_t> icon);
  /// Detaches from the form, if it is still there, and closes the window.
  ~TFormWindow() override;
  std::string_view ClassName() const override { return "TFormWindow"; }

  /// The form shown; null once it was freed.
  TForm* Form() const { return form_; }
  /// The window on the display, open while this object lives.
  TWindowDriver& Driver() const { return *driver_; }

  /// Repaints what the form marked and puts every area changed or lost since the last put, in
  /// one update; nothing when nothing changed, and nothing while the driver is not ready (the
  /// areas wait for the next round). The host calls it at the start of each round.
  void Present();
  /// Everything the form drew is on the screen: nothing is marked for repainting or waits to be
  /// put, and the display has read every put.
  bool Shown() const;

  /// Notes `area` (the form's client coordinates) to be put in the next Present.
  void SurfaceChanged(const TRect& area) override;
  /// Brings the window's title, state, stacking, place and size to the form's; what the window
  /// itself told the form does not come back to it.
  void FormChanged() override;
  /// The pointer's shape over the window, from the form's controls (TForm::SetCursorShape).
  void SetCursorShape(TCursor cursor) override;
  /// The client area's corner on the screen, as the display has it now.
  TPoint ClientOrigin() const override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void CloseRequested() override;
  void Resized(int width, int height) override;
  void Moved(TPoint client_origin) override;
  void StateChanged(TWindowState state) override;
  void Exposed(const TRect& area) override;
  void Pointer(const TPointerMessage& message) override;
  void Key(const TKeyMessage& message) override;
  void FocusChanged(bool focused) override;
  void PixelsInUse() override;

  /// From the frame's corner (the form's Left and Top) to the client area's.
  TPoint FrameOffset() const;
  /// Where the form's client area goes on the screen.
  TRect ClientOnScreen() const;
  void ApplyState(TWindowState state);

  TWindowHost& host_;
  TForm* form_;
  const bool window_manager_;
  std::unique_ptr<TWindowDriver> driver_;
  TWindowState state_ = wsNormal;  ///< as shown
  bool on_top_ = false;
  std::optional<TRect> normal_;     ///< without a window manager: the place before maximising
  bool telling_ = false;            ///< the window is telling the form, or placing it itself
  TDirtyAreas changed_;             ///< by the form since the last put
  TDirtyAreas lost_;                ///< to be put again whatever they hold
  bool drawing_where_put_ = false;  ///< the form draws into the pixels of the last put
};

}  // namespace ui
