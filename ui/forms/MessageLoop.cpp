/*
 * Runs the rounds of a message loop on a backend that supplies the clock, the drawing and the
 * waiting. Run and RunUntil both repeat Round, which stops between its steps once Over holds.
 * RunUntil does not test running_, so a handler called inside Run can start a nested wait, which
 * shares the watches, the timers and the closed flag of the outer loop.
 */
#include "ui/forms/MessageLoop.h"

#include <algorithm>

#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"
#include "ui/forms/TimerSchedule.h"

namespace ui {
TMessageLoop::TMessageLoop(TLoopBackend& backend) : backend_(backend) {}
TMessageLoop::~TMessageLoop() = default;

void TMessageLoop::Guarded(const std::function<void()>& handle) {
  try {
    handle();
  } catch (...) {
    Application().HandleException(nullptr);
  }
}

bool TMessageLoop::Over() const {
  return closed_ || (application_ != nullptr && application_->Terminated());
}

void TMessageLoop::Run(TApplication& application) {
  if (running_) throw rtl::EInvalidOperation("The message loop is already running");
  // The destructor also runs when a round throws, so a later Run finds running_ false and no
  // pointer to the finished application.
  struct Done {
    TMessageLoop& loop;
    ~Done() {
      loop.running_ = false;
      loop.application_ = nullptr;
      loop.timers_ = nullptr;
      loop.closed_ = false;
    }
  } done{*this};
  running_ = true;
  closed_ = false;
  application_ = &application;
  timers_ = &application.Timers();
  // The timers count from this loop's clock, which need not be that of the loop before.
  timers_->Restart();
  while (!Over()) Round();
}

bool TMessageLoop::RunUntil(const std::function<bool()>& done) {
  while (!done()) {
    if (Over()) return false;
    Round();
  }
  return true;
}

void TMessageLoop::Watch(int fd, std::function<void()> ready) {
  auto shared = std::make_shared<std::function<void()>>(std::move(ready));
  for (TWatch& w : watches_)
    if (w.fd == fd) {
      w.ready = std::move(shared);
      return;
    }
  watches_.push_back(TWatch{fd, std::move(shared)});
}

void TMessageLoop::Unwatch(int fd) {
  std::erase_if(watches_, [fd](const TWatch& w) { return w.fd == fd; });
}

void TMessageLoop::Round() {
  Guarded([this] { backend_.Present(); });
  if (Over()) return;
  std::optional<std::uint64_t> deadline;
  if (timers_) {
    timers_->Refresh(backend_.Now());
    deadline = timers_->NextDue();
  }
  // Works on a copy of the descriptors, since events handled inside Wait may change watches_;
  // ready[i] keeps belonging to fds[i].
  std::vector<int> fds;
  fds.reserve(watches_.size());
  for (const TWatch& w : watches_) fds.push_back(w.fd);
  std::vector<bool> ready(fds.size(), false);
  backend_.Wait(deadline, fds, ready);
  if (Over()) return;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (!ready[i]) continue;
    // A handler may have stopped or replaced this watch, or others, meanwhile.
    auto it = std::find_if(watches_.begin(), watches_.end(),
                           [fd = fds[i]](const TWatch& w) { return w.fd == fd; });
    if (it == watches_.end()) continue;
    // This copy keeps the function alive when the handler unwatches itself or replaces its own
    // watch.
    std::shared_ptr<std::function<void()>> handler = it->ready;
    Guarded(*handler);
    if (Over()) return;
  }
  // Reads the clock again, because the wait and the handlers took time.
  if (timers_) timers_->DeliverDue(backend_.Now());
}

}  // namespace ui
