// How often the main window is updated, on a display that shares memory with the program and
// on one over the network (SDL's window surface): once at start-up, once per change, and for an
// expose the form's pixels again without repainting the form.
#include <gtest/gtest.h>
// After gtest: X11's macros (None, Bool) would break it.
#include <SDL.h>
#include <SDL_syswm.h>

#include <memory>
#include <string>
#include <vector>

#include "PrivateX.h"
#include "SurfaceAssert.h"
#include "XWindow.h"
#include "ui/controls/GraphicControl.h"
#include "ui/forms/Application.h"
#include "ui/forms/Dialogs.h"
#include "ui/forms/Timer.h"
#include "ui/platform/Display.h"

namespace platform_test {
namespace {

// A block of its colour that counts its repaints.
class TBlock : public ui::TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  int paints = 0;

 protected:
  void Paint() override {
    ++paints;
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(ClientRect());
  }
};

// A plain form with one block, the application's main form.
ui::TForm* FormWithBlock(TBlock*& block) {
  ui::TApplication::SetFormLoader({});
  ui::TForm* form = nullptr;
  ui::Application().CreateForm(form);
  form->SetBounds(100, 80, 208, 127);
  block = new TBlock(form);
  block->SetParent(form);
  block->SetBounds(10, 10, 50, 20);
  return form;
}

XWindow WindowOf(const ui::TDisplay& display) {
  SDL_Window* window = SDL_GetWindowFromID(display.MainWindowId());
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return XWindow{};
  return XWindow{info.info.x11.display, info.info.x11.window};
}

TEST(PresentTest, StartUpShowsOnceEachChangeOnceAndAnExposeShowsWithoutRepainting) {
  ASSERT_TRUE(StartPrivateX());
  struct Case {
    const char* name;
    std::vector<std::string> server_arguments;
    std::string host;  // before ":N"
  };
  const std::vector<Case> cases = {
      {"memory shared with the server", {}, ""},
      {"over the network", {"-listen", "tcp"}, "localhost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TXServer server;
    ASSERT_TRUE(server.Start(c.server_arguments));
    const std::string name = c.host + server.Display();
    ::Display* user = XOpenDisplay(name.c_str());
    ASSERT_NE(user, nullptr);
    OnDisplay(name, [&] {
      ui::TDisplay display;
      ui::SetMessageBoxHook([](const ui::TMessageBox&) { return ui::mrOk; });
      TBlock* block = nullptr;
      ui::TForm* form = FormWithBlock(block);
      block->SetColor(ui::clYellow);

      struct Seen {
        std::uint64_t presents;
        int paints;
      };
      std::vector<Seen> seen;
      ::Window cover = 0;
      ui::TSurface shown, drawn;
      auto* step = new ui::TTimer(form);
      step->SetInterval(40);
      step->SetOnTimer([&](ui::TObject*) {
        seen.push_back(Seen{display.MainWindowPresents(), block->paints});
        switch (seen.size()) {
          case 2:
            block->SetColor(ui::clRed);
            break;
          case 4: {
            // Another window over ours, then gone: the server asks for our pixels again.
            int x = 0, y = 0;
            WindowOf(display).Origin(x, y);
            cover = XCreateSimpleWindow(user, DefaultRootWindow(user), x, y, 80, 60, 0, 0, 0);
            XMapRaised(user, cover);
            XSync(user, False);
            break;
          }
          case 5:
            XDestroyWindow(user, cover);
            XSync(user, False);
            break;
          case 7:
            shown = WindowOf(display).Pixels();
            drawn = form->Surface();
            ui::Application().Terminate();
            break;
          default:
            break;
        }
      });
      ui::Application().Run();
      ASSERT_EQ(seen.size(), 7u);
      // Start-up: one update, one repaint; a tick that changes nothing shows nothing.
      EXPECT_EQ(seen[0].presents, 1u);
      EXPECT_EQ(seen[0].paints, 1);
      EXPECT_EQ(seen[1].presents, 1u);
      // The change: once.
      EXPECT_EQ(seen[2].presents, 2u);
      EXPECT_EQ(seen[2].paints, 2);
      EXPECT_EQ(seen[3].presents, 2u);
      // The expose: the pixels once more, no repaint.
      EXPECT_EQ(seen[6].presents, 3u);
      EXPECT_EQ(seen[6].paints, 2);
      EXPECT_TRUE(surface_test::SameSurface(shown, drawn));
    });
    XCloseDisplay(user);
  }
}

// A server that does not read the image (here: stopped) holds back the window's updates, not
// the loop: ticks go on, and once the server goes on the window shows the latest drawing.
TEST(PresentTest, WhileTheServerHasNotReadTheLastUpdateTheLoopGoesOnAndTheNextWaits) {
  TXServer server;
  ASSERT_TRUE(server.Start());
  Watchdog(60);  // a loop that waited for the frozen server would never let it go
  OnDisplay(server.Display(), [&] {
    ui::TDisplay display;
    TBlock* block = nullptr;
    ui::TForm* form = FormWithBlock(block);
    int ticks = 0;
    auto* change = new ui::TTimer(form);
    change->SetInterval(10);
    change->SetOnTimer([&](ui::TObject*) {
      ++ticks;
      block->SetColor(ticks % 2 == 0 ? ui::clRed : ui::clBlue);
    });
    struct Seen {
      std::uint64_t presents;
      int ticks;
    };
    std::vector<Seen> seen;
    ui::TSurface shown, drawn;
    auto* step = new ui::TTimer(form);
    step->SetInterval(60);
    step->SetOnTimer([&](ui::TObject*) {
      seen.push_back(Seen{display.MainWindowPresents(), ticks});
      if (seen.size() == 2) server.Freeze(true);
      if (seen.size() == 4) server.Freeze(false);
      if (seen.size() == 6) {
        change->SetEnabled(false);
      } else if (seen.size() == 7) {
        shown = WindowOf(display).Pixels();
        drawn = form->Surface();
        ui::Application().Terminate();
      }
    });
    ui::Application().Run();
    server.Freeze(false);
    ASSERT_EQ(seen.size(), 7u);
    // Frozen from the second step to the fourth: ticks, but at most the one update sent before
    // the server's silence was known.
    EXPECT_GT(seen[3].ticks, seen[1].ticks + 4);
    EXPECT_LE(seen[3].presents, seen[1].presents + 1);
    // Going on again, the updates follow the ticks.
    EXPECT_GT(seen[5].presents, seen[3].presents + 2);
    EXPECT_TRUE(surface_test::SameSurface(shown, drawn));
  });
  Watchdog(0);
}

}  // namespace
}  // namespace platform_test
