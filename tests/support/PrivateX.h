// A private X server for the tests of the window system: Xvfb on a free display number of its
// own, started when a test first needs it and ended with the test program (or when the program
// dies). DISPLAY then names it and SDL is told to use its X11 driver.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform_test {

// An X server of a test's own (Xvfb on a free display number with `arguments` added), ended
// with the object; `Start` fails, saying why, when it does not start.
class TXServer {
 public:
  TXServer() = default;
  ~TXServer() { Stop(); }
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;
  ::testing::AssertionResult Start(const std::vector<std::string>& arguments = {});
  // Ends the server now (as a lost display looks to its clients).
  void Stop();
  // Stops the server from doing anything (SIGSTOP), or lets it go on; a frozen server is let go
  // before it ends.
  void Freeze(bool frozen);
  // ":N"
  const std::string& Display() const { return display_; }

 private:
  int pid_ = -1;
  std::string display_;
};

// A program run by a test, in a process of its own, with its output in files. `environment`:
// variables to set, or to remove where the value is empty.
class TChild {
 public:
  TChild(const std::vector<std::string>& argv,
         const std::vector<std::pair<std::string, std::string>>& environment = {});
  ~TChild();
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;
  // The exit status once it ended by itself within `seconds`; -1 otherwise.
  int Wait(int seconds = 20);
  // True while it runs.
  bool Running();
  void Signal(int signal) const;
  std::string Out() const;
  std::string Err() const;
  // Waits until the program's standard error holds `text`, for at most `milliseconds`, by the
  // file's changes; true when it came.
  bool WaitForErr(const std::string& text, int milliseconds = 20000) const;

 private:
  int pid_ = -1;
  int status_ = -1;
  bool ended_ = false;
  std::string out_path_, err_path_;
};

// A window manager from Debian (openbox) on a server of a test's own, ended with the object.
class TWindowManager {
 public:
  TWindowManager() = default;
  ~TWindowManager();
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;
  // Starts it on `display` and waits until it manages windows; fails, saying why, when it does
  // not.
  ::testing::AssertionResult Start(const std::string& display);

 private:
  std::unique_ptr<TChild> manager_;
};

// A Wayland compositor of a test's own: weston's X11 backend nested on `display` (which gives it
// a seat that XTest plays), its output `width` x `height` at the server's top left, drawn by
// pixman, its debug protocol open (weston-debug, weston-screenshooter). Ended with the object.
class TWeston {
 public:
  TWeston() = default;
  ~TWeston();
  TWeston(const TWeston&) = delete;
  TWeston& operator=(const TWeston&) = delete;
  // Starts it and waits until its socket is there; fails, saying why, when it does not.
  ::testing::AssertionResult Start(const std::string& display, int width, int height);
  // WAYLAND_DISPLAY and XDG_RUNTIME_DIR of its clients.
  const std::string& Socket() const { return socket_; }
  const std::string& RuntimeDir() const { return runtime_; }
  void Stop();

 private:
  std::unique_ptr<TChild> weston_;
  std::string socket_, runtime_;
};

// Waits until `name` is in the folder `dir` (a socket made there), for at most 20 s.
bool WaitForFile(const std::string& dir, const std::string& name);

// Starts the server unless it runs. Fails, saying why, when Xvfb is not installed or does not
// start: these tests need it and are not skipped without it.
::testing::AssertionResult StartPrivateX();

// ":N" of the running server.
std::string PrivateDisplay();

// Runs `test` with DISPLAY naming `display`, then puts the tests' own server back.
template <class F>
void OnDisplay(const std::string& display, F&& test) {
  setenv("DISPLAY", display.c_str(), 1);
  test();
  setenv("DISPLAY", PrivateDisplay().c_str(), 1);
}

// Ends the test program with a failure after `seconds` unless called again (0: never): a
// window test that hangs in its message loop must not hold up the whole run.
void Watchdog(unsigned seconds);

// Expects the program whose wait gave `status` to have ended, after its window was closed, with
// exit code 0 and nothing said.
inline void ExpectEndedCleanly(int status, const TChild& program) {
  ASSERT_NE(status, -1) << "the program did not end after its window was closed";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(program.Err(), "");
}

}  // namespace platform_test
