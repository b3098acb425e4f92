// The window on desktops other than the tests' bare X server: under a window manager from
// Debian (openbox), at another resolution, when the display goes wrong, and on Wayland (weston
// nested on an X server).
#include <X11/Xatom.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MainForm.h"
#include "MainFormRegistration.h"
#include "PrivateX.h"
#include "SurfaceAssert.h"
#include "WindowFixture.h"
#include "XWindow.h"
#include "ctl/TileImage.h"
#include "ui/forms/Screen.h"
#include "ui/headless/HeadlessSystem.h"

namespace platform_test {
namespace {

constexpr char kDemoCaption[] = "Vantrel & TileImage Example";

// The demonstration's program on `display`, with what it said.
struct Demo {
  explicit Demo(const std::string& display)
      : child({VANTREL_DEMO_PROGRAM},
              {{"DISPLAY", display}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}) {}
  TChild child;
};

TEST(DisplayFaultTest, AWindowDestroyedFromOutsideEndsTheProgramAsACloseDoes) {
  TXServer server;
  ASSERT_TRUE(server.Start());
  Demo demo(server.Display());
  ::Display* user = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(user, nullptr);
  const XWindow window = WaitForWindow(user, kDemoCaption);
  ASSERT_NE(window.window, 0u) << demo.child.Err();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // ticks going on
  XDestroyWindow(user, window.window);
  XSync(user, False);
  const int status = demo.child.Wait();
  XCloseDisplay(user);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(demo.child.Err(), "");
}

TEST(DisplayFaultTest, ALostDisplayEndsTheProgramWithOneLineAndExitCodeOne) {
  TXServer server;
  ASSERT_TRUE(server.Start());
  Demo demo(server.Display());
  ::Display* user = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(user, nullptr);
  ASSERT_NE(WaitForWindow(user, kDemoCaption).window, 0u) << demo.child.Err();
  XCloseDisplay(user);
  server.Stop();
  const int status = demo.child.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = demo.child.Err();
  EXPECT_NE(err.find("vantrel-demo: lost the connection to the display " + server.Display()),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}

// The demonstration's form at 0 ticks as the headless system shows it at `pixels_per_inch`.
ui::TSurface HeadlessDemo(int pixels_per_inch) {
  ui::THeadlessSystem::TOptions options;
  options.pixels_per_inch = pixels_per_inch;
  ui::THeadlessSystem system(options);
  RegisterDemoClasses();
  TForm1* form = nullptr;
  ui::Application().CreateForm(form);
  form->Timer1->SetEnabled(false);
  system.At(1, [] { ui::Application().Terminate(); });
  ui::Application().Run();
  return system.MainWindow().pixels;
}

TEST(ScreenResolutionOnXTest, TheFormIsScaledAsOnTheHeadlessSystemAtTheSameResolution) {
  ASSERT_TRUE(StartPrivateX());
  struct Case {
    const char* name;
    std::vector<std::string> server_arguments;
    const char* resources;  // the RESOURCE_MANAGER property, as xrdb sets it
  };
  const std::vector<Case> cases = {
      {"Xvfb -dpi 120", {"-dpi", "120"}, nullptr},
      {"Xft.dpi 120", {}, "Xft.dpi:\t120\n"},
  };
  const ui::TSurface expected = HeadlessDemo(120);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TXServer server;
    ASSERT_TRUE(server.Start(c.server_arguments));
    if (c.resources != nullptr) {
      ::Display* d = XOpenDisplay(server.Display().c_str());
      ASSERT_NE(d, nullptr);
      XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(c.resources),
                      static_cast<int>(std::strlen(c.resources)));
      XCloseDisplay(d);
    }
    OnDisplay(server.Display(), [&] {
      ui::TDisplay display;
      EXPECT_EQ(ui::Screen().PixelsPerInch(), 120);
      RegisterDemoClasses();
      TForm1* form = nullptr;
      ui::Application().CreateForm(form);
      form->Timer1->SetEnabled(false);
      ui::TSurface shown;
      auto* step = new ui::TTimer(form);
      step->SetInterval(50);
      step->SetOnTimer([&](ui::TObject*) {
        SDL_Window* w = SDL_GetWindowFromID(display.MainWindowId());
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (w != nullptr && SDL_GetWindowWMInfo(w, &info))
          shown = XWindow{info.info.x11.display, info.info.x11.window}.Pixels();
        ui::Application().Terminate();
      });
      ui::Application().Run();
      surface_test::SaveSurface(shown, "window");
      EXPECT_TRUE(surface_test::SameSurface(shown, expected));
    });
  }
}

// The first `size` x `size` pixels of `pattern` within `image`: the place of its top left.
bool Find(const ui::TSurface& image, const ui::TSurface& pattern, int size, int& at_x, int& at_y) {
  for (int y = 0; y + size <= image.Height(); ++y)
    for (int x = 0; x + size <= image.Width(); ++x) {
      bool same = true;
      for (int dy = 0; dy < size && same; ++dy)
        for (int dx = 0; dx < size && same; ++dx)
          same = image.Pixel(x + dx, y + dy) == pattern.Pixel(dx, dy);
      if (same) {
        at_x = x;
        at_y = y;
        return true;
      }
    }
  return false;
}

// On a Wayland compositor (weston's X11 backend, nested on an X server of the test's own, which
// gives it an input seat) the program shows its window, and closing that window by the close
// button of its frame ends the program with exit code 0.
TEST(WaylandTest, TheWindowAppearsOnWestonAndClosingItEndsTheProgramWithZero) {
  TXServer server;
  ASSERT_TRUE(server.Start());
  char runtime[] = "/tmp/vantrel-wayland-XXXXXX";
  ASSERT_NE(mkdtemp(runtime), nullptr);
  const std::string socket = "vantrel-" + std::to_string(getpid());
  TChild weston(
      {"weston", "--backend=x11-backend.so", "--socket=" + socket, "--width=640", "--height=480",
       "--idle-time=0"},
      {{"DISPLAY", server.Display()}, {"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", ""}});
  struct stat st {};
  const std::string socket_path = std::string(runtime) + "/" + socket;
  const bool listening = Eventually([&] { return stat(socket_path.c_str(), &st) == 0; });
  ASSERT_TRUE(listening) << "weston did not start (the Debian package weston); it said: "
                         << weston.Err();

  // Under the address checks, the frame's drawing (libdecor's plugin, loaded and unloaded by
  // SDL, with its fonts) leaves memory behind at exit that is not ours to free.
  TChild demo({VANTREL_DEMO_PROGRAM}, {{"WAYLAND_DISPLAY", socket},
                                       {"ASAN_OPTIONS", "detect_leaks=0"},
                                       {"XDG_RUNTIME_DIR", runtime},
                                       {"DISPLAY", ""},
                                       {"SDL_VIDEODRIVER", ""}});
  ::Display* user = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(user, nullptr);
  const XWindow output = WaitForWindow(user, "Weston Compositor - screen0");
  ASSERT_NE(output.window, 0u);
  // The compositor follows the pointer once it has come into its window: from outside (the
  // pointer starts in the middle of the screen, inside it already).
  TChild enter({"xdotool", "mousemove", "--sync", "1000", "750", "sleep", "0.1", "mousemove",
                "--sync", "320", "400"},
               {{"DISPLAY", server.Display()}});
  enter.Wait();
  // The tile strip's corner, as the headless system draws it, is where the client area begins.
  const ui::TSurface corner = HeadlessDemo(96);
  // Found twice in the same place: the compositor has done placing and showing it.
  int x = -1, y = -1;
  const bool found = Eventually([&] {
    int nx = 0, ny = 0;
    if (!Find(output.Pixels(), corner, 16, nx, ny)) return false;
    const bool settled = nx == x && ny == y;
    x = nx;
    y = ny;
    if (!settled) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return settled;
  });
  surface_test::SaveSurface(output.Pixels(), "weston");
  ASSERT_TRUE(found) << "no window of the program on the compositor; it said: " << demo.Err();
  // The frame's close button: the right end of the title bar above the client area. A click
  // that came too early for the frame is given again.
  int ox = 0, oy = 0;
  output.Origin(ox, oy);
  const int bx = ox + x + 293 - 14, by = oy + y - 12;
  const std::string at_x = std::to_string(bx), at_y = std::to_string(by);
  // From inside the title bar onto the button, as a hand moves: the frame sees the pointer
  // arrive before the press.
  const std::string from_x = std::to_string(bx - 40);
  int status = -1;
  for (int attempt = 0; attempt < 3 && status == -1; ++attempt) {
    TChild click({"xdotool", "mousemove", "--sync", from_x, at_y, "sleep", "0.1", "mousemove",
                  "--sync", at_x, at_y, "sleep", "0.2", "click", "1"},
                 {{"DISPLAY", server.Display()}});
    const int clicked = click.Wait();
    ASSERT_TRUE(WIFEXITED(clicked) && WEXITSTATUS(clicked) == 0)
        << "xdotool (the Debian package xdotool) did not click: " << click.Err();
    status = demo.Wait(3);
  }
  if (status == -1) surface_test::SaveSurface(output.Pixels(), "weston-after");
  XCloseDisplay(user);
  weston.Signal(SIGTERM);
  weston.Wait();
  std::filesystem::remove_all(runtime);
  ASSERT_TRUE(WIFEXITED(status)) << "the program did not end: " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(demo.Err(), "");
}

}  // namespace
}  // namespace platform_test
