#include "ui/forms/FormWindow.h"

#include <utility>

#include "rtl/Exceptions.h"
#include "ui/forms/WindowHost.h"
#include "ui/graphics/Color.h"

namespace ui {
namespace {

// While it lives, what the form reports back (FormChanged) is the window's own doing: it is
// telling the form what it became, or placing the form itself. Cleared however the scope ends.
class TTelling {
 public:
  explicit TTelling(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
  ~TTelling() { flag_ = was_; }
  TTelling(const TTelling&) = delete;
  TTelling& operator=(const TTelling&) = delete;

 private:
  bool& flag_;
  bool was_;
};

// Where the memory cannot be had, the pixels stay where they are.
void MoveSurface(TForm& form, std::pmr::memory_resource* memory) {
  try {
    form.MoveSurface(memory);
  } catch (const rtl::EOutOfMemory&) {
  }
}

TRect Whole(const TRect& client) {
  return TRect{0, 0, static_cast<int>(client.Width()), static_cast<int>(client.Height())};
}

}  // namespace

TFormWindow::TFormWindow(TWindowHost& host, TForm& form, std::span<const std::uint8_t> icon)
    : TComponent(nullptr),
      host_(host),
      form_(&form),
      window_manager_(host.Display().WindowManager()) {
  // A form without a place of its own goes where a window manager puts new windows; without
  // one nobody else places it, and it goes to the screen's top left corner.
  const bool placed = form.Position() == poDesigned;
  if (!placed && !window_manager_) form.SetBounds(0, 0, form.Width(), form.Height());
  TWindowRequest request;
  request.kind = wkForm;
  request.title = form.Caption();
  request.client = ClientOnScreen();
  request.placed = placed || !window_manager_;
  request.state = form.WindowState();
  request.on_top = form.FormStyle() == fsStayOnTop;
  request.icon = icon;
  driver_ = host_.Display().OpenWindow(request, *this);
  if (!request.placed) {
    // The form takes the place the window has for now, so that nothing moves the window there;
    // the manager's place comes as a move once the window is mapped.
    const TRect client = driver_->Client();
    const TPoint offset = FrameOffset();
    form.SetBounds(client.Left - offset.X, client.Top - offset.Y, form.Width(), form.Height());
  }
  // Where the display reads the pixels where they lie, the form draws into that memory: each
  // pixel is then written once, by the drawing. Without the memory a put copies them.
  if (std::pmr::memory_resource* memory = driver_->PixelMemory()) MoveSurface(form, memory);
  FreeNotification(&form);
  on_top_ = request.on_top;
  if (window_manager_) state_ = form.WindowState();
  FormChanged();  // without a window manager the state is ours to bring about
  form.Invalidate();
  lost_.Add(Whole(driver_->Client()));
  form.SetHost(this);
}

TFormWindow::~TFormWindow() {
  if (form_ != nullptr) {
    form_->SetHost(nullptr);
    // The form's pixels go back to memory of its own, as far as it can be had.
    if (form_->SurfaceMemory() != nullptr) MoveSurface(*form_, nullptr);
  }
  driver_.reset();
}

TPoint TFormWindow::FrameOffset() const {
  // A window manager places the frame where asked (its gravity being north-west), then the
  // client inside it; without one the client goes where the form's own frame would put it.
  if (window_manager_) return driver_ != nullptr ? driver_->FrameOffset() : TPoint{};
  return TPoint{TForm::kFrameBorder, TForm::kClientTop};
}

TRect TFormWindow::ClientOnScreen() const {
  const TPoint offset = FrameOffset();
  const int left = form_->Left() + offset.X, top = form_->Top() + offset.Y;
  return TRect{left, top, left + form_->ClientWidth(), top + form_->ClientHeight()};
}

void TFormWindow::ApplyState(TWindowState state) {
  state_ = state;
  driver_->SetState(state);
  // Without a window manager nobody else would: maximised fills the screen, and normal gets
  // back its place.
  if (!window_manager_) PlaceForWindowState(*form_, state, normal_);
}

void TFormWindow::FormChanged() {
  if (form_ == nullptr || telling_) return;
  TTelling placing(telling_);
  driver_->SetTitle(form_->Caption());
  if (form_->WindowState() != state_) ApplyState(form_->WindowState());
  if ((form_->FormStyle() == fsStayOnTop) != on_top_) {
    on_top_ = !on_top_;
    driver_->SetOnTop(on_top_);
  }
  // A manager keeps a maximised or minimised window's place and size itself.
  if (state_ != wsNormal && window_manager_) return;
  const TRect was = driver_->Client();
  driver_->SetClient(ClientOnScreen());
  const TRect now = driver_->Client();
  if (now.Width() != was.Width() || now.Height() != was.Height()) lost_.Add(Whole(now));
}

void TFormWindow::CloseRequested() {
  host_.Close();
}

void TFormWindow::Resized(int width, int height) {
  // The window's pixels are made anew at the new size.
  lost_.Add(TRect{0, 0, width, height});
  if (form_ == nullptr || (width == form_->ClientWidth() && height == form_->ClientHeight()))
    return;
  // The form resizes its surface, marks it for repainting and realigns its controls.
  TTelling telling(telling_);
  form_->SetBounds(form_->Left(), form_->Top(), width + TForm::kFrameWidth,
                   height + TForm::kFrameHeight);
}

void TFormWindow::Moved(TPoint client_origin) {
  if (form_ == nullptr || state_ != wsNormal) return;
  const TPoint offset = FrameOffset();
  TTelling telling(telling_);
  form_->SetBounds(client_origin.X - offset.X, client_origin.Y - offset.Y, form_->Width(),
                   form_->Height());
}

void TFormWindow::StateChanged(TWindowState state) {
  if (form_ == nullptr) return;
  if (window_manager_) {
    state_ = state;  // the manager made it so
    TTelling telling(telling_);
    form_->SetWindowState(state);
    return;
  }
  // Without a manager the window is only asked for the state: the form's window brings it about.
  {
    TTelling telling(telling_);
    form_->SetWindowState(state);
  }
  FormChanged();
}

void TFormWindow::Exposed(const TRect& area) {
  // The form's surface still holds every pixel: they are put again, not repainted.
  lost_.Add(area);
}

void TFormWindow::Pointer(const TPointerMessage& message) {
  host_.MainPointer(message);
}

void TFormWindow::Key(const TKeyMessage& message) {
  host_.MainKey(message);
}

void TFormWindow::FocusChanged(bool focused) {
  host_.MainFocusChanged(focused);
}

void TFormWindow::PixelsInUse() {
  // The display keeps the block it reads; the form draws on in a copy of it (once: the display
  // reads no other). Without memory for one it draws where the display reads, and the next put
  // shows what it drew.
  if (form_ == nullptr || !drawing_where_put_) return;
  drawing_where_put_ = false;
  MoveSurface(*form_, form_->SurfaceMemory());
}

void TFormWindow::SurfaceChanged(const TRect& area) {
  changed_.Add(area);
}

void TFormWindow::SetCursorShape(TCursor cursor) {
  driver_->SetCursor(cursor);
}

TPoint TFormWindow::ClientOrigin() const {
  const TRect client = driver_->Client();
  return TPoint{client.Left, client.Top};
}

void TFormWindow::Present() {
  if (form_ == nullptr) return;
  changed_.Add(form_->Update());
  if ((changed_.Empty() && lost_.Empty()) || !driver_->PutReady()) return;
  // Whatever the put does, these areas are done: a put that failed shows them again at the
  // next change or expose.
  struct Done {
    TFormWindow& window;
    ~Done() {
      window.changed_.Clear();
      window.lost_.Clear();
    }
  } done{*this};
  driver_->Put(form_->Surface(), changed_.Areas(), lost_.Areas(), ColorToPixel(form_->Color()));
  drawing_where_put_ = true;
}

bool TFormWindow::Shown() const {
  if (form_ == nullptr) return true;
  return !form_->UpdatePending() && changed_.Empty() && lost_.Empty() &&
         driver_->PutsShown() == driver_->Puts();
}

void TFormWindow::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == form_) {
    form_ = nullptr;
    host_.Close();
  }
}

}  // namespace ui
