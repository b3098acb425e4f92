// The demonstration program as its user starts it: its window on the private X server until
// the window is closed, a clear failure without a display, and the run without a window.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PrivateX.h"
#include "XWindow.h"

namespace platform_test {
namespace {

using Clock = std::chrono::steady_clock;

// The program as its user starts it, with `arguments`; `environment` as for TChild.
std::vector<std::string> Demo(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), VANTREL_DEMO_PROGRAM);
  return arguments;
}
using Environment = std::vector<std::pair<std::string, std::string>>;

// The program's window once it is on the screen; none when it does not come in time.
XWindow WaitForWindow(::Display* user) {
  return platform_test::WaitForWindow(user, "Vantrel & TileImage Example");
}

TEST(DemoProgramTest, ShowsItsWindowUntilTheWindowIsClosedThenEndsWithZero) {
  ASSERT_TRUE(StartPrivateX());
  ::Display* user = XOpenDisplay(PrivateDisplay().c_str());
  ASSERT_NE(user, nullptr);
  TChild program(Demo({}));
  const XWindow window = WaitForWindow(user);
  ASSERT_NE(window.window, 0u) << "no window appeared; the program said: " << program.Err();
  EXPECT_EQ(window.Attributes().width, 293);
  EXPECT_EQ(window.Attributes().height, 216);
  // The icon: width, height, 32 x 32 pixels.
  EXPECT_EQ(window.Icon().size(), 2u + 32 * 32);
  window.RequestClose();
  const int status = program.Wait();
  XCloseDisplay(user);
  ExpectEndedCleanly(status, program);
}

// SDL makes a quit of SIGINT and SIGTERM, which ends the program as closing its window does,
// although the display connection has nothing to say then.
TEST(DemoProgramTest, SigintOrSigtermEndsItWithZeroAtOnce) {
  ASSERT_TRUE(StartPrivateX());
  TXConnection user(PrivateDisplay());
  ASSERT_TRUE(user.Open());
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    TXWatch watch(user);
    TChild program(Demo({}));
    const XWindow window = WaitForWindow(user);
    ASSERT_NE(window.window, 0u) << program.Err();
    // Ticking: the graphs draw.
    watch.Follow(window.window);
    ASSERT_TRUE(watch.Until([&] { return watch.Drawn() > 2; }));
    program.Signal(signal);
    const auto sent = Clock::now();
    const int status = program.Wait();
    ASSERT_NE(status, -1);
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(1));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(program.Err(), "");
  }
}

TEST(DemoProgramTest, WithoutADisplayItSaysSoAndFails) {
  struct Case {
    const char* name;
    Environment environment;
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
    TChild program(Demo({}), c.environment);
    const int status = program.Wait();
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(program.Err().find(c.says), std::string::npos) << program.Err();
    EXPECT_NE(program.Err().find("--headless"), std::string::npos) << program.Err();
  }
}

TEST(DemoProgramTest, HeadlessRunPrintsTheFeedWithoutAWindow) {
  TChild program(Demo({"--headless"}), {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
  const int status = program.Wait();
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string out = program.Out();
  EXPECT_EQ(out.rfind("Vantrel & TileImage Example: 5 ticks\n", 0), 0u) << out;
  EXPECT_NE(out.find("Vantrel1 (55 shown): 0 10 20 30 39\n"), std::string::npos) << out;
  EXPECT_NE(out.find("counter: 5\n"), std::string::npos) << out;
}

TEST(DemoProgramTest, AnUnknownArgumentGetsTheUsage) {
  TChild program(Demo({"--window"}));
  const int status = program.Wait();
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(program.Err().find("usage: vantrel-demo [--headless]"), std::string::npos);
}

}  // namespace
}  // namespace platform_test
