// TChildProcess: a command run for its output. The command line is given to "/bin/sh -c", as
// a terminal would run it, so pipelines, quoting and variables work ("ping -i 0.2 host | cut
// -d= -f4"); nothing of the monitor's own is put into it. The child runs in a process group of
// its own, so that everything it starts can be stopped together; its standard input is
// /dev/null, its standard output a pipe read through Output(), its standard error the
// monitor's, and it inherits no other descriptor and no ignored or blocked signal.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace mon {

// Makes the signals that end a program (hangup, interrupt, quit, termination, a broken pipe, the
// user's signals, and those of a crash) first ask every running child's process group to end,
// so that no command outlives the monitor, whichever way it goes; the signal then takes its
// usual course. A signal that is ignored, or already handled (by a debugger, the sanitizers),
// is left as it is. Call once at start, before any child is started.
void EndChildrenOnSignals();
// Sends `signal_number` to the process group of every running child (and SIGCONT after it, so
// that a stopped group takes it). Safe in a signal handler.
void SignalChildren(int signal_number);

class TChildProcess {
 public:
  // How long a child asked to stop may take before it is killed.
  static constexpr int kGraceMs = 500;

  // At most this many children at once (a monitor runs one command).
  static constexpr int kMaxChildren = 8;

  // Starts the command. Raises rtl::EInOutError naming the reason when it cannot start, or
  // when kMaxChildren run already.
  explicit TChildProcess(const std::string& command);
  // Stops the child (Stop) unless that was done already.
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // The read end of the child's standard output, non-blocking; -1 once stopped.
  int Output() const { return output_; }
  // The child's process id, which is also its process group's.
  pid_t Pid() const { return pid_; }

  // Stops the child and waits for it: closes its output; unless it has exited, asks its
  // process group to terminate and gives it kGraceMs to do so; then kills what is left of the
  // group and reaps the child. Safe to call again.
  void Stop();
  // How the child ended, once stopped: "exited with status 3", "ended by signal 15
  // (Terminated)"; empty before.
  const std::string& Ending() const { return ending_; }

 private:
  enum class TState { kRunning, kExited, kGone };
  // Whether the child runs, has exited but is not reaped, or is no child of ours any more.
  TState State() const;
  void Signal(int signal_number) const;

  pid_t pid_ = -1;
  int output_ = -1;
  bool reaped_ = false;
  std::string ending_;
};

}  // namespace mon
