#include "ui/headless/HeadlessSystem.h"

#include <poll.h>

#include <cerrno>

#include <algorithm>
#include <utility>

#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"
#include "ui/forms/DirtyAreas.h"
#include "ui/forms/MessageBoxWindow.h"
#include "ui/forms/Screen.h"

namespace ui {
namespace {

// Without a window manager the client sits where the form's frame metrics put it.
TRect ClientOf(const TForm& form) {
  const int left = form.Left() + TForm::kFrameBorder, top = form.Top() + TForm::kClientTop;
  return TRect{left, top, left + form.ClientWidth(), top + form.ClientHeight()};
}

}  // namespace

// The main form's window: a surface of what it shows, kept in step with the form.
class THeadlessSystem::TWindow : public TComponent, public TFormHost {
 public:
  TWindow(THeadlessSystem& system, TForm& form)
      : TComponent(nullptr), system_(system), form_(&form) {
    FreeNotification(&form);
    // Without a window manager, a form without a place of its own goes to the screen's top
    // left corner.
    if (form.Position() == poDefaultPosOnly) form.SetBounds(0, 0, form.Width(), form.Height());
    TMainWindow& m = system_.main_;
    m = TMainWindow{};
    m.open = true;
    m.title = form.Caption();
    m.state = wsNormal;
    m.client = ClientOf(form);
    m.pixels = TSurface(form.ClientWidth(), form.ClientHeight());
    FormChanged();  // a form made to start minimised or maximised
    form.Invalidate();
    form.SetHost(this);
  }

  ~TWindow() override {
    // The form may have gone first; Notification has then cleared form_, and there is no host to
    // take back.
    if (form_ != nullptr) form_->SetHost(nullptr);
    system_.main_.open = false;
  }

  std::string_view ClassName() const override { return "THeadlessWindow"; }
  TForm* Form() const { return form_; }

  void SurfaceChanged(const TRect& area) override { dirty_.Add(area); }

  void FormChanged() override {
    // Placing the form below can report a change back to this method; the flag stops that nested
    // call. Nothing is lost by it, because the client box is read after the placing.
    if (form_ == nullptr || syncing_) return;
    syncing_ = true;
    TMainWindow& m = system_.main_;
    m.title = form_->Caption();
    m.on_top = form_->FormStyle() == fsStayOnTop;
    if (form_->WindowState() != m.state) {
      m.state = form_->WindowState();
      // A maximised window fills the screen, also while minimised; normal, it gets back its
      // place.
      PlaceForWindowState(*form_, m.state, normal_);
    }
    const TRect client = ClientOf(*form_);
    // A mere move keeps the pixels. A new size gets a fresh surface that is dirty all over, so the
    // next Present fills it completely.
    if (client.Width() != m.client.Width() || client.Height() != m.client.Height()) {
      m.pixels = TSurface(form_->ClientWidth(), form_->ClientHeight());
      dirty_.Add(TRect{0, 0, m.pixels.Width(), m.pixels.Height()});
    }
    m.client = client;
    syncing_ = false;
  }

  void SetCursorShape(TCursor cursor) override { system_.cursors_.push_back(cursor); }
  TPoint ClientOrigin() const override {
    const TRect& client = system_.main_.client;
    return TPoint{client.Left, client.Top};
  }

  void Present() {
    if (form_ == nullptr) return;
    dirty_.Add(form_->Update());
    if (dirty_.Empty()) return;
    TSurface& shown = system_.main_.pixels;
    const TRect whole{0, 0, shown.Width(), shown.Height()};
    TPresent present{system_.now_, {}};
    for (const TRect& area : dirty_.Areas()) {
      // An area noted before the window shrank can reach past the new surface: 0 to 300 in a
      // window now 200 wide is cut to 200. With an empty surface every area drops out here, before
      // Row(0) is asked for.
      const TRect r = Intersect(area, whole);
      if (r.IsEmpty()) continue;
      CopyPixels(form_->Surface(), r, shown.Row(0), shown.Stride());
      present.areas.push_back(r);
    }
    dirty_.Clear();
    // A round that copied nothing leaves no record.
    if (!present.areas.empty()) system_.presents_.push_back(std::move(present));
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // The form is being destroyed while its window still stands: the pointer is dropped, which the
    // input methods test for, and the loop is told to end.
    if (operation == opRemove && component == form_) {
      form_ = nullptr;
      system_.loop_.Close();
    }
  }

 private:
  THeadlessSystem& system_;
  TForm* form_;
  TDirtyAreas dirty_;
  std::optional<TRect> normal_;  // the place before maximising
  bool syncing_ = false;
};

// A window of our own drawing; its record is kept after it closes.
class THeadlessSystem::TOwn : public TOwnWindow {
 public:
  // Holds an index rather than a reference to its record, because windows_ grows as more windows
  // open. Joining own_ at the back keeps that list in order of opening, which OpenBox relies on.
  TOwn(THeadlessSystem& system, std::size_t index, TOwnWindowClient& client, const TRect& bounds)
      : system_(system),
        index_(index),
        client_(client),
        surface_(static_cast<int>(bounds.Width()), static_cast<int>(bounds.Height())) {
    system_.own_.push_back(this);
  }
  ~TOwn() override {
    system_.windows_[index_].closed = system_.now_;
    std::erase(system_.own_, this);
  }

  TSurface& Surface() override { return surface_; }
  void Present(const TRect& area) override {
    TOpened& record = system_.windows_[index_];
    // The record starts without pixels and gets a surface of the right size at the first present.
    if (record.pixels.Width() != surface_.Width() || record.pixels.Height() != surface_.Height())
      record.pixels = TSurface(surface_.Width(), surface_.Height());
    CopyPixels(surface_, area, record.pixels.Row(0), record.pixels.Stride());
    ++record.presents;
  }

  std::size_t Index() const { return index_; }
  TOwnWindowKind Kind() const { return system_.windows_[index_].kind; }
  TOwnWindowClient& Client() const { return client_; }

 private:
  THeadlessSystem& system_;
  std::size_t index_;
  TOwnWindowClient& client_;
  TSurface surface_;
};

THeadlessSystem::THeadlessSystem(const TOptions& options) : loop_(*this) {
  // Tested before anything is changed, so a refused second system leaves the metrics and the hook
  // as they were.
  if (TApplication::WindowSystem() != nullptr)
    throw rtl::EInvalidOperation("A window system is already installed");
  Screen().SetMetrics(options.screen_width, options.screen_height, options.pixels_per_inch);
  previous_hook_ = SetMessageBoxHook(
      [this](const TMessageBox& box) { return TMessageBoxWindow::Show(*this, box); });
  TApplication::SetWindowSystem(this);
}

THeadlessSystem::~THeadlessSystem() {
  TApplication::SetWindowSystem(nullptr);
  // The hook installed by the constructor captures this object and must not outlive it.
  SetMessageBoxHook(previous_hook_);
  Screen().SetMetrics(0, 0, 0);
}

void THeadlessSystem::At(std::uint64_t time, std::function<void()> action) {
  // The running number keeps steps of equal time in the order they were added. A time already past
  // is allowed: the step runs in the next Wait that gets to the steps, and the clock is not set
  // back.
  steps_.push_back(TStep{time, step_order_++, std::move(action)});
}

void THeadlessSystem::RunMessageLoop(TApplication& application, TForm& main_form) {
  ended_idle_ = false;
  TWindow window(*this, main_form);
  window_ = &window;
  // Destroyed before `window`, being declared after it, so window_ is null by the time the window
  // goes, also when Run throws.
  struct Done {
    TWindow*& window;
    ~Done() { window = nullptr; }
  } done{window_};
  loop_.Run(application);
}

bool THeadlessSystem::RunUntil(const std::function<bool()>& done) {
  return loop_.RunUntil(done);
}

std::unique_ptr<TOwnWindow> THeadlessSystem::OpenWindow(const TOwnWindowRequest& request,
                                                        TOwnWindowClient& client) {
  // The record comes first, since the window finds its kind and pixels through the index of this
  // last entry.
  windows_.push_back(
      TOpened{request.kind, request.caption, request.bounds, now_, std::nullopt, TSurface(), 0});
  return std::make_unique<TOwn>(*this, windows_.size() - 1, client, request.bounds);
}

void THeadlessSystem::Watch(int fd, std::function<void()> ready) {
  loop_.Watch(fd, std::move(ready));
}

void THeadlessSystem::Unwatch(int fd) {
  loop_.Unwatch(fd);
}

THeadlessSystem::TOwn* THeadlessSystem::OpenBox() {
  // From the back, so that of several open boxes the one opened last gets the input.
  for (auto it = own_.rbegin(); it != own_.rend(); ++it)
    if ((*it)->Kind() == owBox) return *it;
  return nullptr;
}

void THeadlessSystem::Pointer(const TPointerMessage& message, int window) {
  if (window == kMainWindow) {
    // An open box blocks the main form only; the other windows still take the pointer.
    if (OpenBox() == nullptr && window_ != nullptr && window_->Form() != nullptr)
      window_->Form()->PointerInput(message);
    return;
  }
  for (TOwn* own : own_)
    if (static_cast<int>(own->Index()) == window) {
      own->Client().OwnWindowPointer(message);
      // Leaves the loop at once: the client may have closed its window in the call, which erases
      // it from own_ and spoils the iteration. The index of a closed window matches nothing and
      // the message is dropped.
      return;
    }
}

void THeadlessSystem::Key(const TKeyMessage& message) {
  if (TOwn* box = OpenBox()) {
    box->Client().OwnWindowKey(message);
    return;
  }
  if (window_ != nullptr && window_->Form() != nullptr) window_->Form()->KeyInput(message);
}

void THeadlessSystem::Type(std::uint16_t key, TShiftState shift) {
  // Each half is routed on its own: if the press closes a box, the release goes to whatever takes
  // keys then.
  Key(TKeyMessage{kaDown, key, shift, {}});
  Key(TKeyMessage{kaUp, key, shift, {}});
}

void THeadlessSystem::RequestClose(int window) {
  if (window == kMainWindow) {
    if (window_ != nullptr) loop_.Close();
    return;
  }
  for (TOwn* own : own_)
    if (static_cast<int>(own->Index()) == window) {
      // Only a request: the window stays open until its owner destroys it.
      own->Client().OwnWindowCloseRequest();
      return;
    }
}

void THeadlessSystem::ResizeWindow(int client_width, int client_height) {
  if (window_ == nullptr || window_->Form() == nullptr) return;
  TForm& form = *window_->Form();
  form.SetBounds(form.Left(), form.Top(), client_width + TForm::kFrameWidth,
                 client_height + TForm::kFrameHeight);
}

void THeadlessSystem::MoveWindow(int client_left, int client_top) {
  if (window_ == nullptr || window_->Form() == nullptr) return;
  TForm& form = *window_->Form();
  // The inverse of ClientOf: were the border 4, a client left of 100 would put the form at 96.
  form.SetBounds(client_left - TForm::kFrameBorder, client_top - TForm::kClientTop, form.Width(),
                 form.Height());
}

void THeadlessSystem::ChangeWindowState(TWindowState state) {
  if (window_ != nullptr && window_->Form() != nullptr) window_->Form()->SetWindowState(state);
}

void THeadlessSystem::Present() {
  if (window_ != nullptr) window_->Present();
}

void THeadlessSystem::Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
                           std::vector<bool>& ready) {
  std::optional<std::uint64_t> next = deadline;
  // With no deadline and steps at 30 and 20, `next` becomes 20.
  for (const TStep& s : steps_)
    if (!next || s.time < *next) next = s.time;
  if (!fds.empty()) {
    // Descriptors are real: they are looked at without waiting while the clock has somewhere
    // to jump to, and waited for when it has not.
    std::vector<pollfd> polled;
    for (int fd : fds) polled.push_back(pollfd{fd, POLLIN, 0});
    int n = 0;
    do {
      n = poll(polled.data(), polled.size(), next ? 0 : -1);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
      for (std::size_t i = 0; i < polled.size(); ++i)
        ready[i] = (polled[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
      // Ready descriptors go before time: the clock stays and the steps wait for a later round.
      return;
    }
  }
  // No timer, no step and no ready descriptor: nothing is left to wait for, so the loop ends, and
  // ended_idle_ records why.
  if (!next) {
    ended_idle_ = true;
    loop_.Close();
    return;
  }
  // A deadline of 40 when the clock shows 100 leaves it at 100; time never runs backwards here.
  now_ = std::max(now_, *next);
  // Steps due now run after the timers due now, which this round delivers next.
  const bool timer_due = deadline && *deadline <= now_;
  // Searches afresh after each step, because an action may call At, which changes steps_ and can
  // add a step that is due at once.
  while (true) {
    auto due = steps_.end();
    for (auto it = steps_.begin(); it != steps_.end(); ++it) {
      // With a timer and a step both at 50, the step is held back in this round and runs in a
      // later one, once no timer is due.
      const bool eligible = it->time < now_ || (it->time == now_ && !timer_due);
      if (eligible && (due == steps_.end() || it->time < due->time ||
                       (it->time == due->time && it->order < due->order)))
        due = it;
    }
    // Once the loop is over, the remaining steps stay queued.
    if (due == steps_.end() || loop_.Over()) return;
    // Taken out of the list before it runs, so that an action adding steps cannot move the
    // function being executed.
    std::function<void()> action = std::move(due->action);
    steps_.erase(due);
    TMessageLoop::Guarded(action);
  }
}

}  // namespace ui
