#include "FormWindow.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "rtl/Exceptions.h"
#include "ui/forms/Form.h"
#include "ui/graphics/Color.h"
#include "ui/graphics/Icon.h"

namespace ui {
namespace {

// Where the client area starts inside the frame the form's metrics describe: a border on each
// side, the caption bar above.
constexpr int kBorder = TForm::kFrameWidth / 2;
constexpr int kClientTop = TForm::kFrameHeight - kBorder;

// Window systems take 16-bit coordinates and sizes (X11 among them); a form loaded with wild
// bounds still gets a window.
constexpr int kMaxSize = 16384;
constexpr int kMaxPosition = 16384;

int Clamped(std::int64_t value, int low, int high) {
  return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

// More separate areas than this are shown as the one rectangle around them.
constexpr std::size_t kMaxDirty = 8;

bool Touch(const TRect& a, const TRect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

SDL_Rect ToSdl(const TRect& r) {
  return SDL_Rect{r.Left, r.Top, static_cast<int>(r.Width()), static_cast<int>(r.Height())};
}

void SetIcon(SDL_Window* window, std::span<const std::uint8_t> ico) {
  if (ico.empty()) return;
  TIconImage icon;
  try {
    icon = ReadIcon(ico);
  } catch (const rtl::EInvalidGraphic&) {
    return;  // a window without an icon is still a window
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      icon.Pixels.data(), icon.Width, icon.Height, 32, icon.Width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

TFormWindow::TFormWindow(TForm& form, std::span<const std::uint8_t> icon)
    : TComponent(nullptr), form_(&form), title_(form.Caption()) {
  window_ = SDL_CreateWindow(
      title_.c_str(), Clamped(std::int64_t{form.Left()} + kBorder, -kMaxPosition, kMaxPosition),
      Clamped(std::int64_t{form.Top()} + kClientTop, -kMaxPosition, kMaxPosition),
      Clamped(form.ClientWidth(), 1, kMaxSize), Clamped(form.ClientHeight(), 1, kMaxSize),
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr)
    throw rtl::EOutOfResources(std::string("Cannot create a window: ") + SDL_GetError());
  SetIcon(window_, icon);
  FreeNotification(&form);
  SDL_ShowWindow(window_);
  form.Invalidate();
  AddDirty(WindowRect());
}

TFormWindow::~TFormWindow() {
  SDL_DestroyWindow(window_);
}

std::uint32_t TFormWindow::Id() const {
  return SDL_GetWindowID(window_);
}

TRect TFormWindow::WindowRect() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return TRect{0, 0, w, h};
}

void TFormWindow::Resized(int client_width, int client_height) {
  if (form_ != nullptr &&
      (client_width != form_->ClientWidth() || client_height != form_->ClientHeight())) {
    // The form resizes its surface, marks it for repainting and realigns its controls.
    form_->SetBounds(form_->Left(), form_->Top(), client_width + TForm::kFrameWidth,
                     client_height + TForm::kFrameHeight);
  }
  // The window's pixels are made anew at the new size.
  AddDirty(WindowRect());
}

void TFormWindow::Moved(int client_left, int client_top) {
  if (form_ == nullptr) return;
  form_->SetBounds(client_left - kBorder, client_top - kClientTop, form_->Width(), form_->Height());
}

void TFormWindow::Exposed() {
  if (form_ != nullptr) form_->Invalidate();
  AddDirty(WindowRect());
}

void TFormWindow::SurfaceChanged(const TRect& area) {
  AddDirty(area);
}

void TFormWindow::AddDirty(const TRect& area) {
  if (area.IsEmpty()) return;
  TRect merged = area;
  // Whatever the new area meets is taken into it, until it meets nothing more.
  for (bool grew = true; grew;) {
    grew = false;
    for (auto it = dirty_.begin(); it != dirty_.end(); ++it) {
      if (!Touch(*it, merged)) continue;
      merged = Union(*it, merged);
      dirty_.erase(it);
      grew = true;
      break;
    }
  }
  dirty_.push_back(merged);
  if (dirty_.size() > kMaxDirty) {
    TRect all;
    for (const TRect& r : dirty_) all = Union(all, r);
    dirty_.assign(1, all);
  }
}

void TFormWindow::Present() {
  if (form_ == nullptr) return;
  if (form_->Caption() != title_) {
    title_ = form_->Caption();
    SDL_SetWindowTitle(window_, title_.c_str());
  }
  AddDirty(form_->Update());
  if (dirty_.empty()) return;
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) {
    dirty_.clear();  // nothing to show on now; the next expose repaints
    return;
  }
  TSurface& pixels = form_->Surface();
  const TRect source_rect{0, 0, pixels.Width(), pixels.Height()};
  SDL_Surface* source =
      source_rect.IsEmpty()
          ? nullptr
          : SDL_CreateRGBSurfaceWithFormatFrom(pixels.Data(), pixels.Width(), pixels.Height(), 32,
                                               pixels.Stride() * 4, SDL_PIXELFORMAT_RGB888);
  const std::uint32_t background = ColorToPixel(form_->Color());
  const Uint32 fill = SDL_MapRGB(target->format, (background >> 16) & 0xFF,
                                 (background >> 8) & 0xFF, background & 0xFF);
  const TRect target_rect{0, 0, target->w, target->h};
  std::vector<SDL_Rect> shown;
  for (const TRect& area : dirty_) {
    const TRect r = Intersect(area, target_rect);
    if (r.IsEmpty()) continue;
    // Where the window is larger than the form's surface (for a moment while sizes settle),
    // the form's colour.
    SDL_Rect whole = ToSdl(r);
    const TRect from_form = Intersect(r, source_rect);
    if (from_form != r) SDL_FillRect(target, &whole, fill);
    if (source != nullptr && !from_form.IsEmpty()) {
      SDL_Rect src = ToSdl(from_form);
      SDL_Rect dst = src;
      SDL_BlitSurface(source, &src, target, &dst);
    }
    shown.push_back(whole);
  }
  if (source != nullptr) SDL_FreeSurface(source);
  dirty_.clear();
  if (!shown.empty())
    SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
}

void TFormWindow::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == form_) {
    form_ = nullptr;
    closed_ = true;
  }
}

}  // namespace ui
