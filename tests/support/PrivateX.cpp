/*
 * Runs the X servers, window manager, compositor and other programs of the window tests as child
 * processes, and ends them afterwards. StartXvfb forks Xvfb and learns its display number through
 * a pipe; the server the tests share sits in a function-local static, while a TXServer holds one
 * of its own. TChild runs a program with its output in temporary files, and TWindowManager and
 * TWeston build on it; both need the display of a running server. Readiness is taken from
 * something the program does (a number written, a window framed, a socket made), not from a fixed
 * delay.
 */
#include "PrivateX.h"

#include <X11/Xatom.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "XWindow.h"

namespace platform_test {
namespace {

constexpr int kStartMilliseconds = 15000;

// Waits until the process `pid` (a child) has ended, for at most `milliseconds`; its status
// as waitpid gives it then, or nothing.
std::optional<int> WaitForExit(pid_t pid, int milliseconds) {
  int status = 0;
  // A child that has already ended is reaped here without waiting; a negative result means there
  // is no such child left to wait for.
  const pid_t ended = waitpid(pid, &status, WNOHANG);
  if (ended == pid) return status;
  if (ended < 0) return std::nullopt;
  // A pidfd turns readable when its process ends, which gives a wait with a time limit that
  // waitpid lacks. The poll does not reap, so the status is fetched by a second waitpid.
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd exited{fd, POLLIN, 0};
    while (poll(&exited, 1, milliseconds) < 0 && errno == EINTR) {
    }
    close(fd);
  }
  if (waitpid(pid, &status, WNOHANG) == pid) return status;
  return std::nullopt;
}

// Asks a server to end and waits for it; one that has not ended after a few seconds (an Xvfb
// has been seen to miss its SIGTERM and sleep on) is killed, so that no test waits for ever.
// The exit status, as waitpid gives it.
int EndServer(pid_t pid) {
  // A server stopped by Freeze would leave SIGTERM pending, so it is set going first.
  kill(pid, SIGCONT);
  kill(pid, SIGTERM);
  if (const auto status = WaitForExit(pid, 5000)) return *status;
  // SIGKILL cannot be caught or ignored, so the wait that follows needs no time limit.
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

struct Server {
  pid_t pid = -1;
  std::string display;
  ~Server() {
    if (pid > 0) EndServer(pid);
  }
};

// Built at the first call and destroyed at a normal exit of the program, which ends the server if
// one was started.
Server& TheServer() {
  static Server server;
  return server;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs as a signal handler, so it keeps to write and _exit, which may be called there. No
// destructors run; the children are then ended by the parent-death signal they asked for.
extern "C" void WatchdogFired(int) {
  static const char message[] = "window test: no progress for too long, giving up\n";
  (void)!write(STDERR_FILENO, message, sizeof message - 1);
  _exit(3);
}

// Starts Xvfb with `arguments` on a free display; its process and ":N" on success.
::testing::AssertionResult StartXvfb(const std::vector<std::string>& arguments, pid_t& pid_out,
                                     std::string& display_out) {
  char log_path[] = "/tmp/vantrel-xvfb-XXXXXX";
  const int log = mkstemp(log_path);
  int number_pipe[2];
  if (log < 0 || pipe(number_pipe) != 0)
    return ::testing::AssertionFailure() << "cannot set up for Xvfb: " << std::strerror(errno);
  // Taken before the fork, so that the child can compare it with its parent as it finds it.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) return ::testing::AssertionFailure() << "fork: " << std::strerror(errno);
  if (pid == 0) {
    // The server goes when the test program goes, however it ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent that died before the prctl call sends no signal any more; the child then has
    // another parent and gives up by itself.
    if (getppid() != parent) _exit(1);
    close(number_pipe[0]);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    // The pipe's write end stays open across execvp, and -displayfd tells the server its number.
    const std::string fd = std::to_string(number_pipe[1]);
    // -noreset: a server that resets when its last client goes refuses the next one for a
    // moment, and the tests open and close the display one after another.
    std::vector<std::string> args{"Xvfb",        "-displayfd", fd,    "-screen", "0",
                                  "1024x768x24", "-nolisten",  "tcp", "-noreset"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must not change from here to execvp.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp("Xvfb", argv.data());
    _exit(127);
  }
  // With the parent's copy of the write end closed, a server that dies makes the read return 0 at
  // once instead of leaving the poll to run out.
  close(number_pipe[1]);
  close(log);

  // The server writes its display number once it listens.
  std::string number;
  pollfd wait{number_pipe[0], POLLIN, 0};
  // The number may come in pieces, so it is complete only at the newline: "99\n" becomes the
  // display ":99". The time limit holds for each poll.
  while (number.find('\n') == std::string::npos && poll(&wait, 1, kStartMilliseconds) > 0) {
    char buf[16];
    const ssize_t n = read(number_pipe[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<std::size_t>(n));
  }
  close(number_pipe[0]);
  if (number.find('\n') == std::string::npos) {
    // This also serves a server that has already ended: its status is still there to collect, and
    // 127 is what the child exits with when execvp fails.
    const int status = EndServer(pid);
    const std::string output = ReadAll(log_path);
    unlink(log_path);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
      return ::testing::AssertionFailure()
             << "Xvfb is not installed (no Xvfb on PATH). The window tests need it: install the "
                "Debian package xvfb (scripts/common.sh lists it).";
    return ::testing::AssertionFailure() << "Xvfb did not start; it said:\n" << output;
  }
  unlink(log_path);
  pid_out = pid;
  display_out = ":" + number.substr(0, number.find('\n'));
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult StartPrivateX() {
  Server& server = TheServer();
  if (server.pid > 0) return ::testing::AssertionSuccess();
  pid_t pid = -1;
  std::string display;
  ::testing::AssertionResult started = StartXvfb({}, pid, display);
  if (!started) return started;
  // Recorded only after success, so a failed start leaves the pid at -1 and the next call tries
  // again.
  server.pid = pid;
  server.display = display;
  setenv("DISPLAY", server.display.c_str(), 1);
  // Without this a toolkit that prefers Wayland could open its windows in the session the tests
  // are run from.
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TXServer::Start(const std::vector<std::string>& arguments) {
  Stop();
  pid_t pid = -1;
  ::testing::AssertionResult started = StartXvfb(arguments, pid, display_);
  if (started) pid_ = pid;
  return started;
}

void TXServer::Freeze(bool frozen) {
  if (pid_ > 0) kill(pid_, frozen ? SIGSTOP : SIGCONT);
}

// Resetting the pid makes a second call, such as the destructor's after an explicit Stop, do
// nothing.
void TXServer::Stop() {
  if (pid_ <= 0) return;
  EndServer(pid_);
  pid_ = -1;
}

TChild::TChild(const std::vector<std::string>& argv,
               const std::vector<std::pair<std::string, std::string>>& environment) {
  char out_path[] = "/tmp/vantrel-child-out-XXXXXX";
  char err_path[] = "/tmp/vantrel-child-err-XXXXXX";
  const int out = mkstemp(out_path);
  const int err = mkstemp(err_path);
  out_path_ = out_path;
  err_path_ = err_path;
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // Runs in the child after the fork, so the test program's own environment stays as it is.
    for (const auto& [name, value] : environment)
      value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails; Wait then gives a status whose WEXITSTATUS is 127.
    _exit(127);
  }
  close(out);
  close(err);
}

TChild::~TChild() {
  // Once the child has been reaped its pid may belong to another process, so it is signalled only
  // while `ended_` is false.
  if (!ended_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink(out_path_.c_str());
  unlink(err_path_.c_str());
}

bool TChild::Running() {
  if (ended_) return false;
  int status = 0;
  // This reaps the child, after which waitpid has nothing more to give; the status is kept for a
  // later Wait.
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    ended_ = true;
    status_ = status;
  }
  return !ended_;
}

// The result is the raw wait status, to be read with WIFEXITED and the like: exit code 1 comes
// back as 256. After a -1 the child is still unreaped and Wait may be called again.
int TChild::Wait(int seconds) {
  if (ended_) return status_;
  if (const auto status = WaitForExit(pid_, seconds * 1000)) {
    ended_ = true;
    status_ = *status;
  }
  return ended_ ? status_ : -1;
}

void TChild::Signal(int signal) const {
  if (!ended_) kill(pid_, signal);
}

std::string TChild::Out() const {
  return ReadAll(out_path_);
}
std::string TChild::Err() const {
  return ReadAll(err_path_);
}

bool TChild::WaitForErr(const std::string& text, int milliseconds) const {
  // The watch is set before the first look at the file, so text written between the look and the
  // poll still wakes it. Non-blocking, because the loop that drains the events ends when a read
  // finds none.
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch < 0) return Err().find(text) != std::string::npos;
  inotify_add_watch(watch, err_path_.c_str(), IN_MODIFY | IN_CLOSE_WRITE);
  using Clock = std::chrono::steady_clock;
  const auto give_up = Clock::now() + std::chrono::milliseconds(milliseconds);
  bool found = Err().find(text) != std::string::npos;
  while (!found) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count();
    if (left <= 0) break;
    pollfd changed{watch, POLLIN, 0};
    if (poll(&changed, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
    char events[4096];
    // Events left unread would make the next poll return at once. Their content does not matter,
    // as the whole file is searched again.
    while (read(watch, events, sizeof events) > 0) {
    }
    found = Err().find(text) != std::string::npos;
  }
  close(watch);
  return found;
}

TWindowManager::~TWindowManager() = default;

::testing::AssertionResult TWindowManager::Start(const std::string& display) {
  manager_ = std::make_unique<TChild>(
      std::vector<std::string>{"openbox", "--sm-disable"},
      std::vector<std::pair<std::string, std::string>>{{"DISPLAY", display}});
  ::Display* d = XOpenDisplay(display.c_str());
  if (d == nullptr) return ::testing::AssertionFailure() << "cannot open " << display;
  bool framed = false;
  {
    // The inner block ends the watch before XCloseDisplay, since its destructor still uses the
    // connection.
    TXWatch watch(d);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    // The manager runs once it has named its check window on the root.
    const bool named = watch.Until([&] {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      // A missing property also returns Success, but with a count of 0, so the count decides.
      const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW,
                                            &type, &format, &count, &after, &data) == Success &&
                         count == 1;
      if (data != nullptr) XFree(data);
      return found;
    });
    // The check window is named before the manager reads its first events, and a map request
    // made in that moment is lost: the manager is ready once it has framed a window of ours. The
    // request is made again until one is seen.
    if (named) {
      const Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
      watch.Follow(probe);
      // Up to 20 tries of 500 ms each, about 10 s in all.
      for (int attempt = 0; attempt < 20 && !framed; ++attempt) {
        XMapWindow(d, probe);
        XSync(d, False);
        framed = watch.Until(
            [&] {
              Window root = 0, parent = 0, *children = nullptr;
              unsigned count = 0;
              if (XQueryTree(d, probe, &root, &parent, &children, &count) == 0) return false;
              if (children != nullptr) XFree(children);
              // A manager that frames a window moves it into a window of its own, so the parent is
              // no longer the root.
              return parent != root;
            },
            500);
      }
      XDestroyWindow(d, probe);
      XSync(d, False);
    }
  }
  XCloseDisplay(d);
  if (framed) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "openbox did not start (the Debian package openbox); it said: " << manager_->Err();
}

// Waits until `name` is in the folder `dir` (a socket made there), for at most 20 s.
bool WaitForFile(const std::string& dir, const std::string& name) {
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0) return false;
  // Watched before the first stat, so a file made in between is not missed.
  inotify_add_watch(watch, dir.c_str(), IN_CREATE | IN_MOVED_TO);
  const std::string path = dir + "/" + name;
  struct stat st {};
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool there = stat(path.c_str(), &st) == 0;
  while (!there && std::chrono::steady_clock::now() < give_up) {
    pollfd ready{watch, POLLIN, 0};
    // Polling in steps of a second looks at the folder again even without an event; stat alone
    // decides the result.
    if (poll(&ready, 1, 1000) > 0) {
      char events[4096];
      (void)!read(watch, events, sizeof events);
    }
    there = stat(path.c_str(), &st) == 0;
  }
  close(watch);
  return there;
}

TWeston::~TWeston() {
  Stop();
}

::testing::AssertionResult TWeston::Start(const std::string& display, int width, int height) {
  Stop();
  char runtime[] = "/tmp/vantrel-wayland-XXXXXX";
  if (mkdtemp(runtime) == nullptr)
    return ::testing::AssertionFailure()
           << "cannot make a runtime folder: " << std::strerror(errno);
  runtime_ = runtime;
  socket_ = "vantrel-" + std::to_string(getpid());
  // Windows show at once as they are: no fading in or zooming, which a look at the pixels
  // would catch half-way.
  const std::string config = runtime_ + "/weston.ini";
  std::ofstream(config) << "[shell]\nanimation=none\nclose-animation=none\n"
                           "startup-animation=none\nfocus-animation=none\n";
  // The empty value makes TChild remove WAYLAND_DISPLAY from weston's environment.
  weston_ = std::make_unique<TChild>(
      std::vector<std::string>{"weston", "--config=" + config, "--backend=x11-backend.so",
                               "--use-pixman", "--debug", "--socket=" + socket_,
                               "--width=" + std::to_string(width),
                               "--height=" + std::to_string(height), "--idle-time=0"},
      std::vector<std::pair<std::string, std::string>>{
          {"DISPLAY", display}, {"XDG_RUNTIME_DIR", runtime_}, {"WAYLAND_DISPLAY", ""}});
  // On failure `weston_` and the folder are kept for the message; the next Start, Stop or the
  // destructor clears them.
  if (!WaitForFile(runtime_, socket_))
    return ::testing::AssertionFailure()
           << "weston did not start (the Debian package weston); it said: " << weston_->Err();
  return ::testing::AssertionSuccess();
}

void TWeston::Stop() {
  if (weston_ == nullptr) return;
  weston_->Signal(SIGTERM);
  // Wait gives -1 when weston outlasts its 20 s. The reset then reaps it through TChild's
  // destructor, before its runtime folder is removed.
  if (weston_->Wait() == -1) weston_->Signal(SIGKILL);
  weston_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(runtime_, ignored);
}

// Empty until StartPrivateX has succeeded.
std::string PrivateDisplay() {
  return TheServer().display;
}

void Watchdog(unsigned seconds) {
  signal(SIGALRM, WatchdogFired);
  // A new alarm replaces the pending one, so each call starts the time afresh, and 0 cancels it.
  alarm(seconds);
}

}  // namespace platform_test
