// TSignalWatch: while it lives, hangup, interrupt and termination end the message loop instead
// of the program, as closing the window does: the running commands are asked to end at once,
// and `ended` runs on the loop with the signal's number, so that everything is put away in
// order. Other signals keep what EndChildrenOnSignals gave them.
#pragma once

#include <csignal>
#include <functional>

namespace mon {

class TSignalWatch {
 public:
  // Needs the window system the loop runs on; one watch at a time.
  explicit TSignalWatch(std::function<void(int)> ended);
  // Puts back the handlers it found.
  ~TSignalWatch();
  TSignalWatch(const TSignalWatch&) = delete;
  TSignalWatch& operator=(const TSignalWatch&) = delete;

 private:
  std::function<void(int)> ended_;
  struct sigaction previous_[3];
};

}  // namespace mon
