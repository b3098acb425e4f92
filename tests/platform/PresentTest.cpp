// How the main window is updated where the contract of a window (tests/window) does not look: on
// a display over the network and where the form's pixels cannot be had in memory shared with the
// server, where the pixels go through SDL's window surface, and with a server that does not read
// the last update for a while.
#include <gtest/gtest.h>
// After gtest: X11's macros (None, Bool) would break it.
#include <SDL.h>
#include <SDL_syswm.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FailingMemory.h"
#include "PrivateX.h"
#include "SurfaceAssert.h"
#include "XWindow.h"
#include "ui/controls/GraphicControl.h"
#include "ui/forms/Application.h"
#include "ui/forms/Dialogs.h"
#include "ui/forms/FormWindow.h"
#include "ui/forms/Timer.h"
#include "ui/forms/WindowHost.h"
#include "ui/platform/Display.h"
#include "ui/platform/ShmMemory.h"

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

bool Shown(const ui::TDisplay& display) {
  const ui::TFormWindow* window = display.Host().MainWindow();
  return window != nullptr && window->Shown();
}

// Runs the application; each of `steps` waits for its condition, checked every 5 ms, then acts.
// A condition not met within 20 s fails the test and ends the run.
struct TStep {
  std::function<bool()> until;
  std::function<void()> then;
};
void RunSteps(ui::TForm& form, std::vector<TStep> steps) {
  auto* stepper = new ui::TTimer(&form);
  stepper->SetInterval(5);
  std::size_t next = 0;
  int looks = 0;
  stepper->SetOnTimer([&](ui::TObject*) {
    if (next == steps.size()) {
      ui::Application().Terminate();
      return;
    }
    if (!steps[next].until()) {
      if (++looks < 4000) return;
      ADD_FAILURE() << "step " << next << " waited in vain";
      ui::Application().Terminate();
      return;
    }
    looks = 0;
    if (steps[next].then) steps[next].then();
    ++next;
  });
  ui::Application().Run();
}

TEST(PresentTest, OverTheNetworkStartUpShowsOnceEachChangeOnceAndAnExposeWithoutRepainting) {
  TXServer server;
  ASSERT_TRUE(server.Start({"-listen", "tcp"}));
  const std::string name = "localhost" + server.Display();
  ::Display* user = XOpenDisplay(name.c_str());
  ASSERT_NE(user, nullptr);
  Watchdog(60);
  OnDisplay(name, [&] {
    ui::TDisplay display;
    ui::SetMessageBoxHook([](const ui::TMessageBox&) { return ui::mrOk; });
    TBlock* block = nullptr;
    ui::TForm* form = FormWithBlock(block);
    block->SetColor(ui::clYellow);
    std::uint64_t presents = 0;
    ::Window cover = 0;
    ui::TSurface shown, drawn;
    RunSteps(*form, {
                        {[&] { return Shown(display) && WindowOf(display).Viewable(); },
                         [&] {
                           // Start-up: one update, one repaint.
                           EXPECT_EQ(display.MainWindowPresents(), 1u);
                           EXPECT_EQ(block->paints, 1);
                           block->SetColor(ui::clRed);
                         }},
                        {[&] { return display.MainWindowPresents() == 2 && Shown(display); },
                         [&] {
                           EXPECT_EQ(block->paints, 2);
                           // Another window over ours, then gone: the server asks for our
                           // pixels again.
                           int x = 0, y = 0;
                           WindowOf(display).Origin(x, y);
                           cover = XCreateSimpleWindow(user, DefaultRootWindow(user), x, y, 80, 60,
                                                       0, 0, 0);
                           XMapRaised(user, cover);
                           XSync(user, False);
                           XDestroyWindow(user, cover);
                           XSync(user, False);
                           presents = display.MainWindowPresents();
                         }},
                        {[&] { return display.MainWindowPresents() > presents && Shown(display); },
                         [&] {
                           // The pixels once more, no repaint.
                           EXPECT_EQ(block->paints, 2);
                           shown = WindowOf(display).Pixels();
                           drawn = form->Surface();
                         }},
                    });
    EXPECT_TRUE(surface_test::SameSurface(shown, drawn));
  });
  Watchdog(0);
  XCloseDisplay(user);
}

// Without memory for the form's pixels in memory shared with the server when the window opens,
// the form keeps its own, and the window shows them through SDL's window surface.
TEST(PresentTest, WithoutSharedMemoryForTheFormsPixelsTheWindowShowsThemAll) {
  ASSERT_TRUE(StartPrivateX());
  Watchdog(60);
  OnDisplay(PrivateDisplay(), [&] {
    ui::TDisplay display;
    TBlock* block = nullptr;
    ui::TForm* form = FormWithBlock(block);
    block->SetColor(ui::clLime);
    auto failing = std::make_unique<test_support::FailingPixelMemory>();
    ui::TSurface shown, drawn;
    RunSteps(*form, {
                        {[&] {
                           failing.reset();  // the window is open
                           return Shown(display) && WindowOf(display).Viewable();
                         },
                         [&] {
                           EXPECT_NE(form->Surface().Memory(), &ui::TShmMemory::Instance());
                           block->SetColor(ui::clFuchsia);
                         }},
                        {[&] { return display.MainWindowPresents() >= 2 && Shown(display); },
                         [&] {
                           shown = WindowOf(display).Pixels();
                           drawn = form->Surface();
                         }},
                    });
    EXPECT_TRUE(surface_test::SameSurface(shown, drawn));
  });
  Watchdog(0);
}

// A server that does not read the last update (here: stopped) holds back the window's updates,
// not the loop: ticks go on, drawing into a copy of the pixels the server was left reading, and
// once the server goes on the window shows the latest drawing.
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
    int ticks_frozen = 0;
    std::uint64_t presents_frozen = 0;
    const std::uint32_t* read = nullptr;  // the pixels the server was left reading
    ui::TSurface shown, drawn;
    RunSteps(*form, {
                        {[&] { return ticks > 2 && Shown(display); },
                         [&] {
                           server.Freeze(true);
                           ticks_frozen = ticks;
                           presents_frozen = display.MainWindowPresents();
                           read = form->Surface().Data();
                         }},
                        {[&] { return ticks > ticks_frozen + 10; },
                         [&] {
                           // At most the one update sent before the server's silence was known.
                           EXPECT_LE(display.MainWindowPresents(), presents_frozen + 1);
                           // The ticks drew elsewhere than where the server reads.
                           EXPECT_NE(form->Surface().Data(), read);
                           server.Freeze(false);
                         }},
                        // Going on again, the updates follow the ticks.
                        {[&] { return display.MainWindowPresents() > presents_frozen + 3; },
                         [&] { change->SetEnabled(false); }},
                        {[&] { return Shown(display); },
                         [&] {
                           shown = WindowOf(display).Pixels();
                           drawn = form->Surface();
                         }},
                    });
    server.Freeze(false);
    EXPECT_TRUE(surface_test::SameSurface(shown, drawn));
  });
  Watchdog(0);
}

}  // namespace
}  // namespace platform_test
