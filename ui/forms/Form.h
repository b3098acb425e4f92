#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/controls/Control.h"
#include "ui/forms/Input.h"

namespace ui {

class TFormHost;
class TPointerRouter;

/// How a form's window is shown: at its own place and size, minimised, or maximised.
enum class TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;

/// Whether the window stays above the others. fsStayOnTop is 3, the value form streams store;
/// the values between are window styles this library does not have.
enum class TFormStyle : std::uint8_t { fsNormal = 0, fsStayOnTop = 3 };
using enum TFormStyle;

/// Where the window is first placed: at the form's Left and Top (poDesigned), or where the
/// window manager puts a new window (poDefaultPosOnly; without one, where the window system
/// puts it), the form's Left and Top following. 2 is the value form streams store; the places
/// between and after are ones this library does not have.
enum class TPosition : std::uint8_t { poDesigned = 0, poDefaultPosOnly = 2 };
using enum TPosition;

/// A top-level window's client area holding controls and components.
class TForm : public TWinControl {
 public:
  /// The window frame as the form's metrics count it: 4 pixels of border on each side and a
  /// 19-pixel caption bar. The client area is the outer size less these, whatever frame a window
  /// manager actually draws.
  static constexpr int kFrameWidth = 8;
  static constexpr int kFrameHeight = 27;  ///< See kFrameWidth.
  /// Where the client area starts inside that frame: its left edge.
  static constexpr int kFrameBorder = kFrameWidth / 2;
  /// Where the client area starts inside that frame: its top edge.
  static constexpr int kClientTop = kFrameHeight - kFrameBorder;

  /// Its font is 8 points high at the screen's resolution (11 pixels at 96 per inch). The
  /// constructor reads no form description: TApplication::CreateForm loads one after it.
  explicit TForm(TComponent* owner);
  ~TForm() override;
  /// A form without a form description, with the defaults of a new form, owned by `owner` (null:
  /// by the caller); a program adds its controls in code. A form class made in code is
  /// constructed the same way; TApplication::CreateNewForm makes one the main form.
  static TForm* CreateNew(TComponent* owner) { return new TForm(owner); }
  std::string_view ClassName() const override { return "TForm"; }

  /// The window's title, UTF-8.
  const std::string& Caption() const { return caption_; }
  /// Compares, stores, and the window's title follows.
  void SetCaption(const std::string& value);
  /// How the window is shown. Compares, stores, and the window follows; the window sets it
  /// when the user minimises, maximises or restores it.
  TWindowState WindowState() const { return window_state_; }
  void SetWindowState(TWindowState value);  ///< See WindowState.
  /// Whether the window stays on top of the others. Compares, stores, and the window follows.
  TFormStyle FormStyle() const { return form_style_; }
  void SetFormStyle(TFormStyle value);  ///< See FormStyle.
  /// Where the window is first placed. Only stored: a window shown already stays where it is.
  TPosition Position() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }  ///< See Position.

  int ClientWidth() const override;
  int ClientHeight() const override;
  /// Stores, and a window showing the form follows; a change of the client size while a window
  /// shows the form runs OnResize.
  void SetBounds(int left, int top, int width, int height) override;

  /// The window showing the form; null while it is not shown. The window attaches itself (which
  /// runs OnResize once, the client size being new to it) and detaches before it goes.
  TFormHost* Host() const { return host_; }
  void SetHost(TFormHost* host);  ///< See Host.
  /// Passes the changed area on to the host.
  void SurfaceChanged(const TRect& area) override;
  /// Asks the host to show the pointer in this shape over the window.
  void SetCursorShape(TCursor cursor);
  /// Where the client area begins on the screen: the window's place, or without one where the
  /// form's frame metrics put it.
  TPoint ClientOrigin() const override;

  /// Input from the window, in client coordinates, delivered to the controls and the form as
  /// the class library does (TPointerRouter).
  virtual void PointerInput(const TPointerMessage& message);
  virtual void KeyInput(const TKeyMessage& message);  ///< See PointerInput.
  /// Ends the pointer's capture, a click under way and a drag: a modal window takes the input.
  void CancelMode();
  /// Shows the pointer's shape for where it is now.
  void UpdatePointerShape() override;

  /// The screen resolution when the form was designed (96); forms store it.
  int PixelsPerInch() const { return pixels_per_inch_; }
  /// Stores; ApplyDesignMetrics uses it after loading.
  void SetPixelsPerInch(int value) { pixels_per_inch_ = value; }
  /// The height of "0" in the form's font when it was designed; 0: not known, no scaling.
  int TextHeight() const { return text_height_; }
  /// Stores; ApplyDesignMetrics uses it after loading.
  void SetTextHeight(int value) { text_height_ = value; }

  /// The resolution of the screen the form is shown on (Screen().PixelsPerInch()).
  static int ScreenPixelsPerInch();
  /// The height of "0" in the form's font, as a canvas measures it.
  int MeasureTextHeight();
  /// After loading: on a screen of another resolution the font height loaded is scaled to it;
  /// when "0" then measures other than TextHeight, the controls' positions and sizes and the
  /// form's client size are scaled by the ratio. `font_height_before` is the font height before
  /// loading began.
  void ApplyDesignMetrics(int font_height_before);
  /// Multiplies the positions and sizes of the child controls by m / d, rounded.
  void ScaleControls(int m, int d);

  /// Runs OnCreate. An exception it raises goes to the application's exception handler; the
  /// form stays created.
  void DoCreate();
  /// Runs OnResize, the same way.
  void DoResize();

  TNotifyEvent OnCreate;  ///< The form was made (DoCreate); a form made in code may set it too.
  TNotifyEvent OnResize;  ///< The client size changed while a window shows the form.

 private:
  std::string caption_;
  TWindowState window_state_ = wsNormal;
  TFormStyle form_style_ = fsNormal;
  TPosition position_ = poDesigned;
  int pixels_per_inch_ = 96;
  int text_height_ = 0;
  TFormHost* host_ = nullptr;
  /// Shared: a handler may free the form while the router delivers a message to it.
  std::shared_ptr<TPointerRouter> router_;
};

/// For a window system without a window manager, which brings the state about itself: maximised,
/// the form's frame fills the screen and `normal` keeps the place it had; normal again, it gets
/// that place back. Minimised changes no place.
void PlaceForWindowState(TForm& form, TWindowState state, std::optional<TRect>& normal);

}  // namespace ui
