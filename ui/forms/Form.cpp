/*
 * Links a form to the window that shows it, its host. Property setters store the new value and
 * then notify the host if there is one, so a form can be set up before it is shown. Input goes the
 * other way, from the window through PointerInput and KeyInput to the router, which a local shared
 * pointer keeps alive should a handler free the form. After loading, ApplyDesignMetrics fits font,
 * controls and client area to the actual screen.
 */
#include "ui/forms/Form.h"

#include <algorithm>
#include <cstdint>

#include "ui/forms/Application.h"
#include "ui/forms/PointerRouter.h"
#include "ui/forms/Screen.h"
#include "ui/forms/WindowSystem.h"
#include "ui/graphics/Canvas.h"

namespace ui {
namespace {

// value * m / d, rounded half away from zero, in 64 bits.
int MulDiv(int value, int m, int d) {
  if (d == 0) return value;
  std::int64_t p = std::int64_t{value} * m;
  std::int64_t ad = d < 0 ? -std::int64_t{d} : d;
  // Works on magnitudes and puts the sign back afterwards, so both directions round alike: 5 * 3 /
  // 2 is (15 + 1) / 2 = 8, and -5 gives -8.
  std::int64_t q = ((p < 0 ? -p : p) + ad / 2) / ad;
  return static_cast<int>(((p < 0) != (d < 0)) ? -q : q);
}

// Runs a form's event; what it raises goes to the application's exception handler.
void RunEvent(TForm& form, const TNotifyEvent& event) {
  if (!event) return;
  try {
    event(&form);
  } catch (...) {
    Application().HandleException(&form);
  }
}

}  // namespace

TForm::TForm(TComponent* owner)
    : TWinControl(owner), router_(std::make_shared<TPointerRouter>(*this)) {
  // A new form writes in the system's 8-point font, at the screen's resolution as fonts are.
  Font().SetSize(TScreen::kSystemFontPoints);
}
TForm::~TForm() = default;

void TForm::SetCaption(const std::string& value) {
  if (value == caption_) return;
  caption_ = value;
  if (host_ != nullptr) host_->FormChanged();
}

void TForm::SetWindowState(TWindowState value) {
  if (value == window_state_) return;
  window_state_ = value;
  if (host_ != nullptr) host_->FormChanged();
}

void TForm::SetFormStyle(TFormStyle value) {
  if (value == form_style_) return;
  form_style_ = value;
  if (host_ != nullptr) host_->FormChanged();
}

int TForm::ClientWidth() const {
  return std::max(0, Width() - kFrameWidth);
}
int TForm::ClientHeight() const {
  return std::max(0, Height() - kFrameHeight);
}

void TForm::SetBounds(int left, int top, int width, int height) {
  // Taken before the base class stores the new bounds, for the comparison at the end. A mere move
  // tells the host but doesn't run OnResize, nor does a resize that leaves the client size clamped
  // at 0.
  const int client_width = ClientWidth(), client_height = ClientHeight();
  const bool moved = left != Left() || top != Top() || width != Width() || height != Height();
  TWinControl::SetBounds(left, top, width, height);
  if (!moved) return;
  if (host_ == nullptr) return;
  host_->FormChanged();
  if (client_width != ClientWidth() || client_height != ClientHeight()) DoResize();
}

void TForm::SetHost(TFormHost* host) {
  host_ = host;
  // Comes after host_ is stored, so that the router finds the new host, or none, when it asks the
  // form.
  router_->HostChanged();
  if (host_ != nullptr) DoResize();
}

void TForm::SurfaceChanged(const TRect& area) {
  if (host_ != nullptr) host_->SurfaceChanged(area);
}

void TForm::SetCursorShape(TCursor cursor) {
  if (host_ != nullptr) host_->SetCursorShape(cursor);
}

TPoint TForm::ClientOrigin() const {
  if (host_ != nullptr) return host_->ClientOrigin();
  // With a border of 4 and a client top of 23, a form at 100, 50 has its client area at 104, 73.
  return TPoint{Left() + kFrameBorder, Top() + kClientTop};
}

void TForm::PointerInput(const TPointerMessage& message) {
  const std::shared_ptr<TPointerRouter> router = router_;  // lives on if the form goes
  router->Pointer(message);
}

void TForm::KeyInput(const TKeyMessage& message) {
  const std::shared_ptr<TPointerRouter> router = router_;
  router->Key(message);
}

void TForm::CancelMode() {
  router_->CancelMode();
}

void TForm::UpdatePointerShape() {
  router_->UpdateShape();
}

int TForm::ScreenPixelsPerInch() {
  return Screen().PixelsPerInch();
}

int TForm::MeasureTextHeight() {
  TCanvas canvas;
  canvas.Font().Assign(&Font());
  return canvas.TextHeight("0");
}

// The font comes first because the text measurement depends on it. It is scaled only if loading
// changed its height, since a font left alone already suits the screen: -11 designed at 96 becomes
// -14 at 120. If "0" was 13 high and now measures 16, a client width of 300 becomes 369, and the
// frame's 8 is added unscaled.
void TForm::ApplyDesignMetrics(int font_height_before) {
  const int screen = ScreenPixelsPerInch();
  if (pixels_per_inch_ > 0 && pixels_per_inch_ != screen && Font().Height() != font_height_before)
    Font().SetHeight(MulDiv(Font().Height(), screen, pixels_per_inch_));
  if (text_height_ <= 0) return;
  const int measured = MeasureTextHeight();
  if (measured != text_height_) {
    ScaleControls(measured, text_height_);
    // The client area grows with the controls in it, as they would outgrow it otherwise.
    SetBounds(Left(), Top(), MulDiv(ClientWidth(), measured, text_height_) + kFrameWidth,
              MulDiv(ClientHeight(), measured, text_height_) + kFrameHeight);
    // Records the height the layout now fits, so another call with the same font doesn't scale it
    // twice.
    text_height_ = measured;
  }
}

// Position and size are rounded separately, so edges that met can shift by a pixel: at 3 / 2, left
// 5 and width 5 become 8 and 8, ending at 16, while a neighbour at 10 moves to 15.
void TForm::ScaleControls(int m, int d) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetBounds(MulDiv(c->Left(), m, d), MulDiv(c->Top(), m, d), MulDiv(c->Width(), m, d),
                 MulDiv(c->Height(), m, d));
  }
}

void TForm::DoCreate() {
  RunEvent(*this, OnCreate);
}

void TForm::DoResize() {
  RunEvent(*this, OnResize);
}

void PlaceForWindowState(TForm& form, TWindowState state, std::optional<TRect>& normal) {
  // A filled `normal` marks the form as already maximised. Without this test a second call would
  // overwrite the saved place with the full-screen one.
  if (state == wsMaximized && !normal) {
    normal = TRect{form.Left(), form.Top(), form.Left() + form.Width(), form.Top() + form.Height()};
    // The frame hangs over the screen's edges: on 1024 by 768 the form is 1032 by 795 at -4, -23,
    // and its client area covers the screen exactly.
    form.SetBounds(-TForm::kFrameBorder, -TForm::kClientTop, Screen().Width() + TForm::kFrameWidth,
                   Screen().Height() + TForm::kFrameHeight);
  } else if (state == wsNormal && normal) {
    form.SetBounds(normal->Left, normal->Top, normal->Width(), normal->Height());
    normal.reset();
  }
}

}  // namespace ui
