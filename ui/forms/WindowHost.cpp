#include "ui/forms/WindowHost.h"

#include <algorithm>
#include <utility>

#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"
#include "ui/forms/FormWindow.h"
#include "ui/forms/MessageBoxWindow.h"
#include "ui/forms/PopupMenuWindow.h"
#include "ui/forms/Screen.h"
#include "ui/graphics/Color.h"

namespace ui {
namespace {

// A hint's text may be longer than any screen is wide; a window of our own drawing is never
// made larger than a display takes.
constexpr std::int64_t kMaxSide = 16384;

int Side(std::int64_t length) {
  return static_cast<int>(std::clamp<std::int64_t>(length, 1, kMaxSide));
}

}  // namespace

// A window of our own drawing: its pixels, put as its client asks, its input to the client.
class TWindowHost::THostedWindow : public TOwnWindow, private TWindowEvents {
 public:
  THostedWindow(TWindowHost& host, const TOwnWindowRequest& request, TOwnWindowClient& client)
      : host_(host),
        kind_(request.kind),
        client_(client),
        surface_(Side(request.bounds.Width()), Side(request.bounds.Height()),
                 ColorToPixel(clBtnFace)) {
    TWindowRequest window;
    window.kind = WindowKindOf(kind_);
    window.title = request.caption;
    window.client =
        TRect{request.bounds.Left, request.bounds.Top, request.bounds.Left + surface_.Width(),
              request.bounds.Top + surface_.Height()};
    if (kind_ == owBox && host_.main_ != nullptr) window.owner = &host_.main_->Driver();
    driver_ = host_.display_->OpenWindow(window, *this);
    host_.own_.push_back(this);
  }
  ~THostedWindow() override {
    host_.Closing(*this);
    driver_.reset();
  }

  TSurface& Surface() override { return surface_; }
  void Present(const TRect& area) override {
    pending_.Add(area);
    PutPending();
  }

  TOwnWindowKind Kind() const { return kind_; }
  TOwnWindowClient& Client() const { return client_; }
  TWindowDriver& Driver() const { return *driver_; }
  bool HasKeyboard() const { return keyboard_; }

  // Puts what waits, when the driver can take it.
  void PutPending() {
    if (pending_.Empty() || !driver_->PutReady()) return;
    struct Put {
      TDirtyAreas& pending;
      ~Put() { pending.Clear(); }
    } put{pending_};
    driver_->Put(surface_, pending_.Areas(), {}, ColorToPixel(clBtnFace));
  }

 private:
  void CloseRequested() override { client_.OwnWindowCloseRequest(); }
  // Our windows keep the size and place they were made with.
  void Resized(int, int) override {}
  void Moved(TPoint) override {}
  void StateChanged(TWindowState) override {}
  void Exposed(const TRect& area) override {
    pending_.Add(area);
    PutPending();
  }
  void Pointer(const TPointerMessage& message) override {
    host_.TrackButtons(*driver_, message);
    client_.OwnWindowPointer(message);
  }
  void Key(const TKeyMessage& message) override {
    THostedWindow* box = host_.NewestBox();
    (box != nullptr ? box->client_ : client_).OwnWindowKey(message);
  }
  void FocusChanged(bool focused) override { keyboard_ = focused; }

  TWindowHost& host_;
  TOwnWindowKind kind_;
  TOwnWindowClient& client_;
  TSurface surface_;
  TDirtyAreas pending_;    // presented, not yet put
  bool keyboard_ = false;  // the window has the keyboard focus
  std::unique_ptr<TWindowDriver> driver_;
};

TWindowHost::TWindowHost(std::unique_ptr<TDisplayDriver> display) : display_(std::move(display)) {
  if (TApplication::WindowSystem() != nullptr)
    throw rtl::EInvalidOperation("A window system is already installed");
  const TScreenMetrics screen = display_->ScreenMetrics();
  Screen().SetMetrics(screen.width, screen.height, screen.pixels_per_inch);
  previous_hook_ = SetMessageBoxHook([this](const TMessageBox& box) { return ShowBox(box); });
  TApplication::SetWindowSystem(this);
}

TWindowHost::~TWindowHost() {
  TApplication::SetWindowSystem(nullptr);
  SetMessageBoxHook(previous_hook_);
  Screen().SetMetrics(0, 0, 0);
}

void TWindowHost::RunMessageLoop(TApplication& application, TForm& main_form) {
  TFormWindow window(*this, main_form, application.Icon());
  struct Done {
    TWindowHost& host;
    ~Done() {
      // The window releases a capture it holds as it goes.
      host.main_ = nullptr;
      host.captured_ = host.pressed_in_ = nullptr;
      host.held_ = TShiftState{};
    }
  } done{*this};
  main_ = &window;
  loop_.Run(application);
}

bool TWindowHost::RunUntil(const std::function<bool()>& done) {
  return loop_.RunUntil(done);
}

std::unique_ptr<TOwnWindow> TWindowHost::OpenWindow(const TOwnWindowRequest& request,
                                                    TOwnWindowClient& client) {
  auto window = std::make_unique<THostedWindow>(*this, request, client);
  if (request.kind == owBox) window->Driver().Focus();
  UpdateCapture();
  return window;
}

void TWindowHost::Watch(int fd, std::function<void()> ready) {
  loop_.Watch(fd, std::move(ready));
}

void TWindowHost::Unwatch(int fd) {
  loop_.Unwatch(fd);
}

std::uint64_t TWindowHost::TRounds::Now() {
  return host_.display_->Now();
}

void TWindowHost::TRounds::Present() {
  if (host_.main_ != nullptr) host_.main_->Present();
  for (THostedWindow* window : host_.own_) window->PutPending();
}

void TWindowHost::TRounds::Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
                                std::vector<bool>& ready) {
  host_.display_->Wait(deadline, fds, ready, *this);
}

bool TWindowHost::TRounds::Over() const {
  return host_.loop_.Over();
}

void TWindowHost::TRounds::Quit() {
  host_.loop_.Close();
}

int TWindowHost::ShowBox(const TMessageBox& box) {
  try {
    return TMessageBoxWindow::Show(*this, box);
  } catch (const rtl::EOutOfResources&) {
    return previous_hook_(box);  // no box on this display: the previous way (standard error)
  }
}

TWindowHost::THostedWindow* TWindowHost::NewestBox() const {
  for (auto it = own_.rbegin(); it != own_.rend(); ++it)
    if ((*it)->Kind() == owBox) return *it;
  return nullptr;
}

void TWindowHost::MainPointer(const TPointerMessage& message) {
  if (main_ == nullptr) return;
  TrackButtons(main_->Driver(), message);
  if (NewestBox() != nullptr || main_->Form() == nullptr) return;
  main_->Form()->PointerInput(message);
}

void TWindowHost::MainKey(const TKeyMessage& message) {
  if (THostedWindow* box = NewestBox()) {
    box->Client().OwnWindowKey(message);
    return;
  }
  if (main_ != nullptr && main_->Form() != nullptr) main_->Form()->KeyInput(message);
}

void TWindowHost::MainFocusChanged(bool focused) {
  if (focused) return;
  if (TPopupMenuWindow* popup = TPopupMenuWindow::Active()) popup->Close();
}

void TWindowHost::TrackButtons(TWindowDriver& window, const TPointerMessage& message) {
  if (message.action == paDown) {
    if (held_.Empty()) pressed_in_ = &window;
    held_.Include(HeldState(message.button));
  } else if (message.action == paUp) {
    held_.Exclude(HeldState(message.button));
  } else {
    return;
  }
  UpdateCapture();
}

void TWindowHost::UpdateCapture() {
  TWindowDriver* target = nullptr;
  for (THostedWindow* window : own_)
    if (window->Kind() == owMenu) {
      target = &window->Driver();
      break;
    }
  if (target == nullptr && !held_.Empty()) target = pressed_in_;
  if (target == captured_) return;
  // Released before it is taken again: a display may have one capture for the whole program.
  if (captured_ != nullptr) captured_->Capture(false);
  captured_ = target;
  if (target != nullptr) target->Capture(true);
}

void TWindowHost::Closing(THostedWindow& window) {
  std::erase(own_, &window);
  TWindowDriver& driver = window.Driver();
  if (captured_ == &driver) {
    driver.Capture(false);
    captured_ = nullptr;
  }
  if (pressed_in_ == &driver) {
    pressed_in_ = nullptr;
    held_ = TShiftState{};
  }
  UpdateCapture();
  // The keyboard the window had goes back to where it was before: a box left, else the main
  // window (a display without a window manager would leave it with nobody). Where the user
  // gave it to another program, it stays there.
  if (!window.HasKeyboard()) return;
  if (THostedWindow* box = NewestBox())
    box->Driver().Focus();
  else if (main_ != nullptr)
    main_->Driver().Focus();
}

}  // namespace ui
