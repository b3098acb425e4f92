// The demonstration program as its user starts it: its window on the private X server until
// the window is closed, a clear failure without a display, and the run without a window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PrivateX.h"
#include "XWindow.h"

namespace platform_test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(20);

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program running in a process of its own, its output going to files.
class Program {
 public:
  // `environment`: variables to set, or to remove where the value is empty.
  Program(const std::vector<std::string>& arguments,
          const std::map<std::string, std::string>& environment = {}) {
    char out_path[] = "/tmp/vantrel-demo-out-XXXXXX";
    char err_path[] = "/tmp/vantrel-demo-err-XXXXXX";
    const int out = mkstemp(out_path);
    const int err = mkstemp(err_path);
    out_path_ = out_path;
    err_path_ = err_path;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      for (const auto& [name, value] : environment)
        value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv{const_cast<char*>(VANTREL_DEMO_PROGRAM)};
      for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out);
    close(err);
  }

  ~Program() {
    if (!status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    unlink(out_path_.c_str());
    unlink(err_path_.c_str());
  }

  // The exit status once the program ended by itself within the patience; nothing otherwise.
  std::optional<int> Wait() {
    for (const auto give_up = Clock::now() + kPatience; !status_ && Clock::now() < give_up;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = status;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
  }

  void Signal(int signal) const { kill(pid_, signal); }
  std::string Out() const { return ReadFile(out_path_); }
  std::string Err() const { return ReadFile(err_path_); }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string out_path_, err_path_;
};

// The program's window once it is on the screen; none when it does not come in time.
XWindow WaitForWindow(::Display* user) {
  XWindow window;
  for (const auto give_up = Clock::now() + kPatience; Clock::now() < give_up;) {
    window = FindWindow(user, "Vantrel & TileImage Example");
    if (window.window != 0 && window.Viewable()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return window;
}

TEST(DemoProgramTest, ShowsItsWindowUntilTheWindowIsClosedThenEndsWithZero) {
  ASSERT_TRUE(StartPrivateX());
  ::Display* user = XOpenDisplay(PrivateDisplay().c_str());
  ASSERT_NE(user, nullptr);
  Program program({});
  const XWindow window = WaitForWindow(user);
  ASSERT_NE(window.window, 0u) << "no window appeared; the program said: " << program.Err();
  EXPECT_EQ(window.Attributes().width, 293);
  EXPECT_EQ(window.Attributes().height, 216);
  // The icon: width, height, 32 x 32 pixels.
  EXPECT_EQ(window.Icon().size(), 2u + 32 * 32);
  window.RequestClose();
  const std::optional<int> status = program.Wait();
  XCloseDisplay(user);
  ASSERT_TRUE(status.has_value()) << "the program did not end after its window was closed";
  ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(program.Err(), "");
}

// SDL makes a quit of SIGINT and SIGTERM, which ends the program as closing its window does,
// although the display connection has nothing to say then.
TEST(DemoProgramTest, SigintOrSigtermEndsItWithZeroAtOnce) {
  ASSERT_TRUE(StartPrivateX());
  ::Display* user = XOpenDisplay(PrivateDisplay().c_str());
  ASSERT_NE(user, nullptr);
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    Program program({});
    ASSERT_NE(WaitForWindow(user).window, 0u) << program.Err();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // ticking
    program.Signal(signal);
    const auto sent = Clock::now();
    const std::optional<int> status = program.Wait();
    ASSERT_TRUE(status.has_value());
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(1));
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(program.Err(), "");
  }
  XCloseDisplay(user);
}

TEST(DemoProgramTest, WithoutADisplayItSaysSoAndFails) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"nothing set",
       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
       "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      // No server listens on this display number (the private servers start from 0).
      {"no server there",
       {{"DISPLAY", ":1023"}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
       "Cannot open the display :1023"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program program({}, c.environment);
    const std::optional<int> status = program.Wait();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_NE(program.Err().find(c.says), std::string::npos) << program.Err();
    EXPECT_NE(program.Err().find("--headless"), std::string::npos) << program.Err();
  }
}

TEST(DemoProgramTest, HeadlessRunPrintsTheFeedWithoutAWindow) {
  Program program({"--headless"}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
  const std::optional<int> status = program.Wait();
  ASSERT_TRUE(status.has_value() && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  const std::string out = program.Out();
  EXPECT_EQ(out.rfind("Vantrel & TileImage Example: 5 ticks\n", 0), 0u) << out;
  EXPECT_NE(out.find("Vantrel1 (55 shown): 0 10 20 30 39\n"), std::string::npos) << out;
  EXPECT_NE(out.find("counter: 5\n"), std::string::npos) << out;
}

TEST(DemoProgramTest, AnUnknownArgumentGetsTheUsage) {
  Program program({"--window"});
  const std::optional<int> status = program.Wait();
  ASSERT_TRUE(status.has_value() && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  EXPECT_NE(program.Err().find("usage: vantrel-demo [--headless]"), std::string::npos);
}

}  // namespace
}  // namespace platform_test
