// vantrel-monitor's window under a window manager (openbox on a private Xvfb), as a user meets
// it: the manager places windows that have no place of their own, --geometry gives one, and a
// form file that changes is read again.
#include <gtest/gtest.h>
// After gtest: X11 defines names (None) that gtest uses.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "PrivateX.h"
#include "ProcFixture.h"
#include "ProcessFixture.h"
#include "XWindow.h"

namespace {

namespace fs = std::filesystem;
using platform_test::FindWindow;
using platform_test::TChild;
using platform_test::TWindowManager;
using platform_test::TXServer;
using platform_test::TXWatch;
using platform_test::WaitForWindow;
using platform_test::XWindow;

class MonitorUnderAManager : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new TXServer;
    if (!server_->Start()) return;
    wm_ = new TWindowManager;
    ready_ = static_cast<bool>(wm_->Start(server_->Display()));
  }
  static void TearDownTestSuite() {
    delete wm_;
    delete server_;
  }
  void SetUp() override {
    ASSERT_TRUE(ready_) << "openbox did not start (the Debian package openbox)";
    display_ = XOpenDisplay(server_->Display().c_str());
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  std::unique_ptr<TChild> Monitor(std::vector<std::string> args) {
    args.insert(args.begin(), VANTREL_MONITOR);
    args.push_back("--proc-root");
    args.push_back(monitor_test::FixtureSet("linux-7.3"));
    return std::make_unique<TChild>(
        args,
        std::vector<std::pair<std::string, std::string>>{
            {"DISPLAY", server_->Display()}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"}});
  }
  // The client window named `name` once it is on the screen.
  XWindow Shown(const std::string& name) { return WaitForWindow(display_, name); }
  // Waits, by the server's events, until `ready` holds.
  template <class F>
  bool Until(F&& ready) {
    TXWatch watch(display_);
    return watch.Until(std::forward<F>(ready));
  }
  // A form file of the built-in strip with `caption` for its title.
  std::string Form(const std::string& caption) {
    const std::string path = (fs::path(dir_.Path()) / (caption + ".txt")).string();
    std::unique_ptr<TChild> write =
        std::make_unique<TChild>(std::vector<std::string>{VANTREL_MONITOR, "--write-form", path});
    EXPECT_EQ(write->Wait(), 0);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.replace(text.find("'vantrel-monitor'"), 17, "'" + caption + "'");
    std::ofstream(path) << text;
    return path;
  }

  static TXServer* server_;
  static TWindowManager* wm_;
  static bool ready_;
  ::Display* display_ = nullptr;
  monitor_test::TTempRoot dir_;
};

TXServer* MonitorUnderAManager::server_ = nullptr;
TWindowManager* MonitorUnderAManager::wm_ = nullptr;
bool MonitorUnderAManager::ready_ = false;

TEST_F(MonitorUnderAManager, TheManagerPlacesWindowsOfNoPlaceOfTheirOwn) {
  auto first = Monitor({"--form", Form("first")});
  const XWindow a = Shown("first");
  ASSERT_NE(a.window, 0u) << first->Err();
  auto second = Monitor({"--form", Form("second")});
  const XWindow b = Shown("second");
  ASSERT_NE(b.window, 0u) << second->Err();
  int ax = 0, ay = 0, bx = 0, by = 0;
  // Placed by the manager, not each at the same place a program asked for.
  EXPECT_TRUE(Until([&] {
    a.Origin(ax, ay);
    b.Origin(bx, by);
    return ax != bx || ay != by;
  })) << ax
      << "," << ay;
  for (auto* m : {first.get(), second.get()}) {
    m->Signal(SIGTERM);
    EXPECT_NE(m->Wait(), -1);
  }
}

TEST_F(MonitorUnderAManager, GeometryGivesTheSizeAndThePlace) {
  auto m = Monitor({"--geometry", "600x100+30+40"});
  const XWindow w = Shown("vantrel-monitor");
  ASSERT_NE(w.window, 0u) << m->Err();
  EXPECT_TRUE(Until([&] {
    const XWindowAttributes a = w.Attributes();
    return a.width == 600 && a.height == 100;
  }));
  // The manager's frame stands where it was asked to: its corner at (30, 40).
  ::Window root = 0, frame = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_NE(XQueryTree(display_, w.window, &root, &frame, &children, &count), 0);
  if (children != nullptr) XFree(children);
  EXPECT_TRUE(Until([&] {
    const XWindowAttributes a = XWindow{display_, frame}.Attributes();
    return a.x == 30 && a.y == 40;
  }));
  m->Signal(SIGTERM);
  EXPECT_NE(m->Wait(), -1);
}

// Saved anew, the form is read again: its title follows; a file with an error leaves the strip
// as it was and says why.
TEST_F(MonitorUnderAManager, TheFormIsReadAgainWhenItChanges) {
  const std::string path = Form("one");
  auto m = Monitor({"--form", path});
  ASSERT_NE(Shown("one").window, 0u) << m->Err();
  auto save = [&](const std::string& from, const std::string& to) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.replace(text.find(from), from.size(), to);
    // As editors do: a new file, renamed over the old one.
    std::ofstream(path + ".new") << text;
    fs::rename(path + ".new", path);
  };
  save("'one'", "'two'");
  EXPECT_NE(Shown("two").window, 0u) << m->Err();
  save("Spacing = 4", "Spacing = 5000");
  EXPECT_TRUE(m->WaitForErr("(the layout in use stays)")) << m->Err();
  EXPECT_NE(m->Err().find("Error reading MonitorForm.Spacing"), std::string::npos) << m->Err();
  EXPECT_NE(FindWindow(display_, "two").window, 0u);
  m->Signal(SIGTERM);
  EXPECT_NE(m->Wait(), -1);
}

// A signal to end ends the window as closing it does: cleanly, and with its command.
TEST_F(MonitorUnderAManager, ASignalClosesTheWindowAndEndsTheCommand) {
  const std::string pid_file = (fs::path(dir_.Path()) / "pid").string();
  auto m = Monitor({"--command", "echo $$ > " + pid_file + "; exec sleep 1000"});
  ASSERT_NE(Shown("vantrel-monitor").window, 0u) << m->Err();
  const pid_t pid = monitor_test::PidFrom(pid_file);
  ASSERT_GT(pid, 0);
  m->Signal(SIGTERM);
  const int status = m->Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << m->Err();
  EXPECT_TRUE(monitor_test::Ended(pid));
}

}  // namespace
