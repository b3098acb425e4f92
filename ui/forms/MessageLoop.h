// TMessageLoop: the rounds of a message loop, the same for every window system. A round shows
// what changed, waits for the window system's events, a watched descriptor or the next timer,
// handles what came, then delivers the due timer ticks. What leaves a handler goes to the
// application's error box, and the loop goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace ui {

class TApplication;
class TTimerSchedule;

// What a loop needs of its window system.
class TLoopBackend {
 public:
  virtual ~TLoopBackend() = default;
  // Nanoseconds on a steady clock.
  virtual std::uint64_t Now() = 0;
  // Shows what changed in the windows since the last call.
  virtual void Present() = 0;
  // Waits until an event comes, one of `fds` can be read or `deadline` (on the Now clock) has
  // passed, then handles the events that came (each through Guarded). Sets `ready[i]` for each
  // descriptor that can be read.
  virtual void Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
                    std::vector<bool>& ready) = 0;
};

class TMessageLoop {
 public:
  explicit TMessageLoop(TLoopBackend& backend);
  ~TMessageLoop();

  // Runs rounds, ticking the timers of `application`'s schedule (TApplication::Timers), until
  // Over.
  void Run(TApplication& application);
  // Runs rounds until `done` returns true (true) or the loop is over (false). Timers tick only
  // inside Run.
  bool RunUntil(const std::function<bool()>& done);
  // Ends the running loop after the current round (its main window went).
  void Close() { closed_ = true; }
  // Run is going.
  bool Running() const { return running_; }
  // Closed, or the application of Run terminated: the rounds stop.
  bool Over() const;

  // Calls `ready` when `fd` can be read, in a round, until Unwatch. Watching again replaces.
  void Watch(int fd, std::function<void()> ready);
  void Unwatch(int fd);

  // Calls `handle`; what it throws goes to the application's exception handler.
  static void Guarded(const std::function<void()>& handle);

 private:
  void Round();

  struct TWatch {
    int fd;
    std::shared_ptr<std::function<void()>> ready;  // kept alive while it runs
  };

  TLoopBackend& backend_;
  TApplication* application_ = nullptr;  // while Run runs
  TTimerSchedule* timers_ = nullptr;     // while Run runs
  std::vector<TWatch> watches_;
  bool running_ = false;
  bool closed_ = false;
};

}  // namespace ui
