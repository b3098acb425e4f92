#include "ui/headless/HeadlessSystem.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "ui/forms/DirtyAreas.h"
#include "ui/forms/MessageLoop.h"

namespace ui {
namespace {

// Copies `areas` of `from` into `to`, which is made the window's size first when it is not.
void Copy(const TSurface& from, const std::vector<TRect>& areas, const TRect& client,
          TSurface& to) {
  const int width = static_cast<int>(client.Width()), height = static_cast<int>(client.Height());
  if (to.Width() != width || to.Height() != height) to = TSurface(width, height);
  for (const TRect& area : areas) CopyPixels(from, area, to.Row(0), to.Stride());
}

}  // namespace

// The display of memory: the clock, the scripted steps, the windows and what is kept of them.
class THeadlessSystem::TDriver : public TDisplayDriver {
 public:
  explicit TDriver(const TOptions& options) : options_(options) {}

  TScreenMetrics ScreenMetrics() const override {
    return TScreenMetrics{options_.screen_width, options_.screen_height, options_.pixels_per_inch};
  }

  std::unique_ptr<TWindowDriver> OpenWindow(const TWindowRequest& request,
                                            TWindowEvents& events) override;
  bool WindowManager() const override { return false; }
  std::uint64_t Now() override { return now_; }
  void Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
            std::vector<bool>& ready, TDisplayEvents& host) override;

  // The open window for `id` (kMainWindow: the main one); null when there is none.
  TWindow* Find(int id) const;
  TOpened* Record(int id);
  // Gives `window` the keyboard (none: nobody); `tell` the windows that lose and get it.
  void Focus(TWindow* window, bool tell = true);
  void Capture(TWindow* window, bool captured);
  void Closed(TWindow& window);
  void Deliver(const TPointerMessage& message, int window);

  struct TStep {
    std::uint64_t time;
    std::uint64_t order;
    std::function<void()> action;
  };

  TOptions options_;
  std::uint64_t now_ = 0;
  std::vector<TStep> steps_;
  std::uint64_t step_order_ = 0;
  std::vector<TWindow*> open_;  // oldest first
  TWindow* focused_ = nullptr;
  TWindow* captured_ = nullptr;
  int next_id_ = 0;
  TMainWindow main_;
  std::deque<TPresent> presents_;
  std::deque<TOpened> windows_;
  std::deque<TCursor> cursors_;
  bool ended_idle_ = false;
};

// A window of memory: the main one (id kMainWindow) or one of our own drawing.
class THeadlessSystem::TWindow : public TWindowDriver {
 public:
  TWindow(TDriver& driver, const TWindowRequest& request, TWindowEvents& events)
      : driver_(driver),
        events_(events),
        id_(request.kind == wkForm ? kMainWindow : driver.next_id_++),
        client_(request.client) {}
  ~TWindow() override { driver_.Closed(*this); }

  int Id() const { return id_; }
  TWindowEvents& Events() const { return events_; }

  void SetTitle(const std::string& title) override {
    if (id_ == kMainWindow) driver_.main_.title = title;
  }
  void SetClient(const TRect& client) override {
    if (id_ != kMainWindow) return;
    client_ = client;
    driver_.main_.client = client;
  }
  TRect Client() const override { return client_; }
  TPoint FrameOffset() const override { return TPoint{}; }
  void SetState(TWindowState state) override {
    if (id_ != kMainWindow) return;
    driver_.main_.state = state;
    driver_.main_.visible = state != wsMinimized;
  }
  void SetOnTop(bool on_top) override {
    if (id_ == kMainWindow) driver_.main_.on_top = on_top;
  }
  void SetCursor(TCursor cursor) override {
    if (id_ != kMainWindow) return;
    driver_.main_.cursor = cursor;
    driver_.cursors_.push_back(cursor);
    if (driver_.cursors_.size() > kKeptCursors) driver_.cursors_.pop_front();
  }
  void Capture(bool captured) override { driver_.Capture(this, captured); }
  void Focus() override { driver_.Focus(this); }

  bool PutReady() override { return true; }
  void Put(const TSurface& from, std::span<const TRect> changed, std::span<const TRect> lost,
           std::uint32_t /*fill*/) override {
    // The areas, clipped to the window and merged as the window system would send them.
    TDirtyAreas all;
    const TRect whole{0, 0, static_cast<int>(client_.Width()), static_cast<int>(client_.Height())};
    for (std::span<const TRect> areas : {changed, lost})
      for (const TRect& area : areas) all.Add(Intersect(area, whole));
    if (all.Empty()) return;
    ++puts_;
    if (id_ != kMainWindow) {
      if (TOpened* record = driver_.Record(id_)) {
        Copy(from, all.Areas(), client_, record->pixels);
        ++record->presents;
      }
      return;
    }
    Copy(from, all.Areas(), client_, driver_.main_.pixels);
    ++driver_.main_.presents;
    driver_.presents_.push_back(TPresent{driver_.now_, all.Areas()});
    if (driver_.presents_.size() > kKeptPresents) driver_.presents_.pop_front();
  }
  std::uint64_t Puts() const override { return puts_; }
  std::uint64_t PutsShown() override { return puts_; }

  // What the user or a window manager did to the window.
  void Resize(int width, int height) {
    client_.Right = client_.Left + width;
    client_.Bottom = client_.Top + height;
    driver_.main_.client = client_;
    events_.Resized(width, height);
  }
  void Move(int left, int top) {
    client_ = TRect{left, top, left + static_cast<int>(client_.Width()),
                    top + static_cast<int>(client_.Height())};
    driver_.main_.client = client_;
    events_.Moved(TPoint{left, top});
  }

 private:
  TDriver& driver_;
  TWindowEvents& events_;
  int id_;
  TRect client_;
  std::uint64_t puts_ = 0;
};

std::unique_ptr<TWindowDriver> THeadlessSystem::TDriver::OpenWindow(const TWindowRequest& request,
                                                                    TWindowEvents& events) {
  auto window = std::make_unique<TWindow>(*this, request, events);
  if (request.kind == wkForm) {
    ended_idle_ = false;
    main_ = TMainWindow{};
    main_.open = true;
    main_.visible = request.state != wsMinimized;
    main_.title = request.title;
    main_.client = request.client;
    main_.state = request.state;
    main_.on_top = request.on_top;
  } else {
    windows_.push_back(TOpened{window->Id(), OwnWindowKindOf(request.kind), request.title,
                               request.client, now_, std::nullopt, false, TSurface(), 0});
    // The oldest closed record goes; open ones stay.
    if (windows_.size() > kKeptWindows) {
      auto closed = std::find_if(windows_.begin(), windows_.end(),
                                 [](const TOpened& w) { return w.closed.has_value(); });
      if (closed != windows_.end()) windows_.erase(closed);
    }
  }
  open_.push_back(window.get());
  // A display gives a new main window the keyboard; hints, menus and boxes get it from the host.
  if (request.kind == wkForm) Focus(window.get(), false);
  return window;
}

THeadlessSystem::TWindow* THeadlessSystem::TDriver::Find(int id) const {
  for (TWindow* window : open_)
    if (window->Id() == id) return window;
  return nullptr;
}

THeadlessSystem::TOpened* THeadlessSystem::TDriver::Record(int id) {
  for (TOpened& record : windows_)
    if (record.id == id) return &record;
  return nullptr;
}

void THeadlessSystem::TDriver::Focus(TWindow* window, bool tell) {
  TWindow* was = std::exchange(focused_, window);
  main_.focused = window != nullptr && window->Id() == kMainWindow;
  for (TOpened& record : windows_) record.focused = window != nullptr && record.id == window->Id();
  if (!tell || was == window) return;
  if (was != nullptr) was->Events().FocusChanged(false);
  if (window != nullptr) window->Events().FocusChanged(true);
}

void THeadlessSystem::TDriver::Capture(TWindow* window, bool captured) {
  if (captured)
    captured_ = window;
  else if (captured_ == window)
    captured_ = nullptr;
}

void THeadlessSystem::TDriver::Closed(TWindow& window) {
  std::erase(open_, &window);
  if (captured_ == &window) Capture(&window, false);
  if (focused_ == &window) Focus(nullptr, false);
  if (window.Id() == kMainWindow) {
    main_.open = false;
    main_.visible = false;
  } else if (TOpened* record = Record(window.Id())) {
    record->closed = now_;
  }
}

void THeadlessSystem::TDriver::Deliver(const TPointerMessage& message, int window) {
  TWindow* target = window == kDesktop ? nullptr : Find(window);
  if (captured_ == nullptr || captured_ == target) {
    if (target != nullptr) target->Events().Pointer(message);
    return;
  }
  // On the screen, then in the capturing window's coordinates.
  TPointerMessage captured = message;
  if (target != nullptr) {
    captured.x += target->Client().Left;
    captured.y += target->Client().Top;
  } else if (window != kDesktop) {
    return;  // no such window
  }
  captured.x -= captured_->Client().Left;
  captured.y -= captured_->Client().Top;
  captured_->Events().Pointer(captured);
}

void THeadlessSystem::TDriver::Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
                                    std::vector<bool>& ready, TDisplayEvents& host) {
  std::optional<std::uint64_t> next = deadline;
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
      return;
    }
  }
  if (!next) {
    ended_idle_ = true;
    host.Quit();
    return;
  }
  now_ = std::max(now_, *next);
  // Steps due now run after the timers due now, which this round delivers next.
  const bool timer_due = deadline && *deadline <= now_;
  while (true) {
    auto due = steps_.end();
    for (auto it = steps_.begin(); it != steps_.end(); ++it) {
      const bool eligible = it->time < now_ || (it->time == now_ && !timer_due);
      if (eligible && (due == steps_.end() || it->time < due->time ||
                       (it->time == due->time && it->order < due->order)))
        due = it;
    }
    if (due == steps_.end() || host.Over()) return;
    std::function<void()> action = std::move(due->action);
    steps_.erase(due);
    TMessageLoop::Guarded(action);
  }
}

THeadlessSystem::THeadlessSystem(const TOptions& options)
    : TWindowHost(std::make_unique<TDriver>(options)), driver_(static_cast<TDriver&>(Display())) {}

THeadlessSystem::~THeadlessSystem() = default;

std::uint64_t THeadlessSystem::Now() const {
  return driver_.now_;
}

void THeadlessSystem::At(std::uint64_t time, std::function<void()> action) {
  driver_.steps_.push_back(TDriver::TStep{time, driver_.step_order_++, std::move(action)});
}

void THeadlessSystem::Pointer(const TPointerMessage& message, int window) {
  driver_.Deliver(message, window);
}

void THeadlessSystem::Key(const TKeyMessage& message) {
  if (driver_.focused_ != nullptr) driver_.focused_->Events().Key(message);
}

void THeadlessSystem::Type(std::uint16_t key, TShiftState shift) {
  Key(TKeyMessage{kaDown, key, shift, {}});
  Key(TKeyMessage{kaUp, key, shift, {}});
}

void THeadlessSystem::RequestClose(int window) {
  if (TWindow* w = driver_.Find(window)) w->Events().CloseRequested();
}

void THeadlessSystem::ResizeWindow(int client_width, int client_height) {
  if (TWindow* w = driver_.Find(kMainWindow)) w->Resize(client_width, client_height);
}

void THeadlessSystem::MoveWindow(int client_left, int client_top) {
  if (TWindow* w = driver_.Find(kMainWindow)) w->Move(client_left, client_top);
}

void THeadlessSystem::ChangeWindowState(TWindowState state) {
  if (TWindow* w = driver_.Find(kMainWindow)) w->Events().StateChanged(state);
}

void THeadlessSystem::ExposeWindow() {
  if (TWindow* w = driver_.Find(kMainWindow)) {
    const TRect client = w->Client();
    w->Events().Exposed(
        TRect{0, 0, static_cast<int>(client.Width()), static_cast<int>(client.Height())});
  }
}

void THeadlessSystem::FocusElsewhere() {
  driver_.Focus(nullptr);
}

const THeadlessSystem::TMainWindow& THeadlessSystem::MainWindow() const {
  return driver_.main_;
}

const std::deque<THeadlessSystem::TPresent>& THeadlessSystem::Presents() const {
  return driver_.presents_;
}

const std::deque<THeadlessSystem::TOpened>& THeadlessSystem::Windows() const {
  return driver_.windows_;
}

const std::deque<TCursor>& THeadlessSystem::Cursors() const {
  return driver_.cursors_;
}

bool THeadlessSystem::EndedIdle() const {
  return driver_.ended_idle_;
}

}  // namespace ui
