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

/// What a loop needs of its window system (TMessageLoop), called on the loop's thread.
class TLoopBackend {
 public:
  virtual ~TLoopBackend() = default;
  /// Nanoseconds on a steady clock: the clock of the timers and of Wait's deadline.
  virtual std::uint64_t Now() = 0;
  /// Shows what changed in the windows since the last call; what it raises goes to the
  /// application's exception handler.
  virtual void Present() = 0;
  /// Waits until an event comes, one of `fds` can be read or `deadline` (on the Now clock) has
  /// passed, then handles the events that came (each through Guarded). Sets `ready[i]` for each
  /// descriptor that can be read; `ready` comes with one entry per descriptor, all false.
  virtual void Wait(std::optional<std::uint64_t> deadline, std::span<const int> fds,
                    std::vector<bool>& ready) = 0;
};

/// The rounds of a message loop, the same for every window system. A round shows what changed,
/// waits for the window system's events, a watched descriptor or the next timer, handles what
/// came, then delivers the due timer ticks. What leaves a handler goes to the application's
/// error box, and the loop goes on. The round stops early once the loop is Over.
class TMessageLoop {
 public:
  /// A loop on `backend`, which it borrows and which outlives it; nothing runs until Run or
  /// RunUntil.
  explicit TMessageLoop(TLoopBackend& backend);
  ~TMessageLoop();

  /// Runs rounds, ticking the timers of `application`'s schedule (TApplication::Timers), until
  /// Over; the timers count from this loop's clock, restarted as it begins, and a Close made
  /// before Run does not end it. Raises rtl::EInvalidOperation when the loop is already running.
  void Run(TApplication& application);
  /// Runs rounds until `done` returns true (true) or the loop is over (false). Timers tick only
  /// inside Run. `done` is asked before each round, so a true at once runs none.
  bool RunUntil(const std::function<bool()>& done);
  /// Ends the running loop after the current round (its main window went).
  void Close() { closed_ = true; }
  /// Run is going.
  bool Running() const { return running_; }
  /// Closed, or the application of Run terminated: the rounds stop.
  bool Over() const;

  /// Calls `ready` when `fd` can be read, in a round, until Unwatch. Watching again replaces.
  /// `ready` may watch and unwatch descriptors, its own included.
  void Watch(int fd, std::function<void()> ready);
  /// Stops watching `fd`, also from inside a `ready`; nothing happens when it is not watched.
  void Unwatch(int fd);

  /// Calls `handle`; what it throws goes to the application's exception handler.
  static void Guarded(const std::function<void()>& handle);

 private:
  void Round();

  struct TWatch {
    int fd;
    std::shared_ptr<std::function<void()>> ready;  ///< kept alive while it runs
  };

  TLoopBackend& backend_;
  TApplication* application_ = nullptr;  ///< while Run runs
  TTimerSchedule* timers_ = nullptr;     ///< while Run runs
  std::vector<TWatch> watches_;
  bool running_ = false;
  bool closed_ = false;
};

}  // namespace ui
