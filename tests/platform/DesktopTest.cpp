// The window on desktops other than the tests' bare X server, what the contract of a window
// (tests/window) does not hold: at another resolution, when the display goes wrong, and on
// Wayland (weston nested on an X server).
#include <gtest/gtest.h>
// After gtest: X11's macros (None, Bool) would break it.
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MainForm.h"
#include "MainFormRegistration.h"
#include "PrivateX.h"
#include "SurfaceAssert.h"
#include "WindowFixture.h"
#include "XWindow.h"
#include "ctl/TileImage.h"
#include "ui/forms/FormWindow.h"
#include "ui/forms/Screen.h"
#include "ui/forms/WindowHost.h"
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
  TXConnection user(server.Display());
  ASSERT_TRUE(user.Open());
  const XWindow window = WaitForWindow(user, kDemoCaption);
  ASSERT_NE(window.window, 0u) << demo.child.Err();
  // Ticks going on: the graphs draw.
  TXWatch watch(user);
  watch.Follow(window.window);
  ASSERT_TRUE(watch.Until([&] { return watch.Drawn() > 2; }));
  XDestroyWindow(user, window.window);
  XSync(user, False);
  const int status = demo.child.Wait();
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
      step->SetInterval(5);
      int looks = 0;
      step->SetOnTimer([&](ui::TObject*) {
        // Once the server has read what the form drew.
        const ui::TFormWindow* window = display.Host().MainWindow();
        if ((window == nullptr || !window->Shown()) && ++looks < 4000) return;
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
  TWeston weston;
  ASSERT_TRUE(weston.Start(server.Display(), 640, 480));

  // Under the address checks, the frame's drawing (libdecor's plugin, with its fonts) leaves
  // memory behind at exit that is not ours to free.
  TChild demo({VANTREL_DEMO_PROGRAM}, {{"WAYLAND_DISPLAY", weston.Socket()},
                                       {"ASAN_OPTIONS", "detect_leaks=0"},
                                       {"XDG_RUNTIME_DIR", weston.RuntimeDir()},
                                       {"DISPLAY", ""},
                                       {"SDL_VIDEODRIVER", ""}});
  TXConnection user(server.Display());
  ASSERT_TRUE(user.Open());
  const XWindow output = WaitForWindow(user, "Weston Compositor - screen0");
  ASSERT_NE(output.window, 0u);
  auto pointer_to = [&](int px, int py) {
    ::Display* d = user;
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, px, py);
    XSync(d, False);
  };
  // The tile strip's corner, as the headless system draws it, is where the client area begins:
  // found in the same place in two drawings of the compositor's in a row, it has done placing
  // and showing it.
  const ui::TSurface corner = HeadlessDemo(96);
  TXWatch watch(user);
  watch.Follow(output.window);
  int x = -1, y = -1;
  const bool found = watch.Until([&] {
    int nx = 0, ny = 0;
    if (!Find(output.Pixels(), corner, 16, nx, ny)) return false;
    const bool settled = nx == x && ny == y;
    x = nx;
    y = ny;
    return settled;
  });
  surface_test::SaveSurface(output.Pixels(), "weston");
  ASSERT_TRUE(found) << "no window of the program on the compositor; it said: " << demo.Err();
  // The frame's close button: the right end of the title bar above the client area, reached
  // from inside the title bar as a hand moves. A click that came too early for the frame is
  // given again.
  int ox = 0, oy = 0;
  output.Origin(ox, oy);
  const int bx = ox + x + 293 - 14, by = oy + y - 12;
  int status = -1;
  for (int attempt = 0; attempt < 3 && status == -1; ++attempt) {
    // The compositor follows the pointer once it has come into its window, from outside.
    pointer_to(1000, 750);
    pointer_to(bx - 40, by);
    pointer_to(bx, by);
    ::Display* d = user;
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    status = demo.Wait(3);
  }
  if (status == -1) surface_test::SaveSurface(output.Pixels(), "weston-after");
  weston.Stop();
  ASSERT_TRUE(WIFEXITED(status)) << "the program did not end: " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(demo.Err(), "");
}

}  // namespace
}  // namespace platform_test
