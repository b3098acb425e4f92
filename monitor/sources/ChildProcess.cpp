#include "monitor/sources/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "rtl/Exceptions.h"

extern char** environ;

namespace mon {

namespace {

// Frees the spawn settings on every way out of the constructor.
struct TSpawnSettings {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  TSpawnSettings() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~TSpawnSettings() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

// Holds back every signal while a child is started and registered, so that a signal in between
// (the monitor told to end) finds the child's group among those its handlers end.
struct TSignalsHeld {
  sigset_t previous;
  TSignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
  }
  ~TSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
  TSignalsHeld(const TSignalsHeld&) = delete;
  TSignalsHeld& operator=(const TSignalsHeld&) = delete;
};

[[noreturn]] void CannotStart(const char* what, int error_number) {
  throw rtl::EInOutError(std::string("Cannot start the command: ") + what + ": " +
                         std::strerror(error_number));
}

void SleepMs(long ms) {
  timespec pause{0, ms * 1000000L};
  nanosleep(&pause, nullptr);
}

std::string Describe(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    int signal_number = WTERMSIG(status);
    const char* name = strsignal(signal_number);
    return "ended by signal " + std::to_string(signal_number) +
           (name != nullptr ? std::string(" (") + name + ")" : std::string());
  }
  return "ended";
}

// The process groups of the running children, for the signal handler: it may read them at any
// moment, so each place is one atomic word (0: free).
std::atomic<pid_t> g_groups[TChildProcess::kMaxChildren];

bool Register(pid_t group) {
  for (std::atomic<pid_t>& slot : g_groups) {
    pid_t free = 0;
    if (slot.compare_exchange_strong(free, group)) return true;
  }
  return false;
}

void Unregister(pid_t group) {
  for (std::atomic<pid_t>& slot : g_groups) {
    pid_t mine = group;
    if (slot.compare_exchange_strong(mine, 0)) return;
  }
}

extern "C" void EndChildrenAndDie(int signal_number) {
  SignalChildren(SIGTERM);
  // The handler was installed to run once: the signal now does what it would have done.
  ::raise(signal_number);
}

}  // namespace

void SignalChildren(int signal_number) {
  const int saved = errno;
  for (std::atomic<pid_t>& slot : g_groups)
    if (const pid_t group = slot.load(); group > 0) {
      ::kill(-group, signal_number);
      // A group stopped by a signal of its own takes the signal only once it goes on.
      ::kill(-group, SIGCONT);
    }
  errno = saved;
}

void EndChildrenOnSignals() {
  for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM,
                            SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction now {};
    if (::sigaction(signal_number, nullptr, &now) != 0 || now.sa_handler != SIG_DFL ||
        (now.sa_flags & SA_SIGINFO) != 0)
      continue;
    struct sigaction handler {};
    handler.sa_handler = EndChildrenAndDie;
    sigfillset(&handler.sa_mask);
    handler.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(signal_number, &handler, nullptr);
  }
}

TChildProcess::TChildProcess(const std::string& command) {
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) CannotStart("pipe", errno);
  int read_end = pipe_ends[0];
  int write_end = pipe_ends[1];

  TSpawnSettings settings;
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&settings.attributes, &signals);
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&settings.attributes, &signals);
  posix_spawnattr_setpgroup(&settings.attributes, 0);
  posix_spawnattr_setflags(&settings.attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_adddup2(&settings.actions, write_end, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&settings.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&settings.actions, STDERR_FILENO + 1);

  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = -1;
  const TSignalsHeld held;  // the child's own mask is set above
  int failed = posix_spawn(&pid, "/bin/sh", &settings.actions, &settings.attributes,
                           const_cast<char* const*>(argv), environ);
  ::close(write_end);
  if (failed != 0) {
    ::close(read_end);
    CannotStart("/bin/sh", failed);
  }
  pid_ = pid;
  output_ = read_end;
  if (!Register(pid_)) {
    Stop();
    throw rtl::EInOutError("Cannot start the command: " + std::to_string(kMaxChildren) +
                           " commands run already");
  }
  ::fcntl(output_, F_SETFL, ::fcntl(output_, F_GETFL) | O_NONBLOCK);
}

TChildProcess::~TChildProcess() {
  Stop();
}

TChildProcess::TState TChildProcess::State() const {
  // WNOWAIT leaves the child a zombie: while it is not reaped its process id, and so its
  // group's, cannot be given to another process, and signals to the group are safe.
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
    return errno == EINTR ? TState::kRunning : TState::kGone;
  return info.si_pid == pid_ ? TState::kExited : TState::kRunning;
}

void TChildProcess::Signal(int signal_number) const {
  ::kill(-pid_, signal_number);
  // The child itself too, should it have left its group.
  ::kill(pid_, signal_number);
}

void TChildProcess::Stop() {
  if (output_ >= 0) {
    ::close(output_);
    output_ = -1;
  }
  if (reaped_ || pid_ < 0) return;
  TState state = State();
  if (state == TState::kRunning) {
    Signal(SIGTERM);
    for (int waited = 0; waited < kGraceMs && state == TState::kRunning; waited += 2) {
      SleepMs(2);
      state = State();
    }
  }
  if (state == TState::kGone) {
    // Reaped by someone else (SIGCHLD ignored): its ids may be another's by now.
    Unregister(pid_);
    reaped_ = true;
    ending_ = "ended";
    return;
  }
  // Whatever of the group is left: the child if it would not end, and what it started.
  Signal(SIGKILL);
  // Out of the handler's sight while the unreaped child still holds its ids.
  Unregister(pid_);
  int status = 0;
  pid_t result;
  do {
    result = ::waitpid(pid_, &status, 0);
  } while (result < 0 && errno == EINTR);
  reaped_ = true;
  ending_ = result == pid_ ? Describe(status) : "ended";
}

}  // namespace mon
