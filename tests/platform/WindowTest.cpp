// The main form in a real window on a private X server, what the contract of a window
// (tests/window) does not hold: the demonstration's form as the server shows it, the program's
// icon, an error about a window that is gone, and the loop's timers in real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "MainForm.h"
#include "MainFormRegistration.h"
#include "Resources.h"
#include "SurfaceAssert.h"
#include "WindowFixture.h"
#include "ctl/TileImage.h"
#include "rtl/Exceptions.h"
#include "ui/controls/GraphicControl.h"
#include "ui/graphics/Icon.h"

namespace platform_test {
namespace {

using Clock = std::chrono::steady_clock;

// The demonstration's form, created by the application as the program does.
class DemoWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterDemoClasses();
    ui::Application().SetIcon(MainIconResource());
    ui::Application().CreateForm(form);
    ASSERT_NE(form, nullptr);
  }

  TForm1* form = nullptr;
};

TEST_F(DemoWindowTest, TheWindowCarriesTheProgramsIcon) {
  RunSteps([&](int) {
    const XWindow w = MainWindow();
    if (!w.Viewable()) return true;
    const ui::TIconImage icon = ui::ReadIcon(MainIconResource());
    std::vector<std::uint32_t> expected{32, 32};
    expected.insert(expected.end(), icon.Pixels.begin(), icon.Pixels.end());
    EXPECT_EQ(w.Icon(), expected);
    return false;
  });
}

TEST_F(DemoWindowTest, WindowShowsWhatTheFormDrew) {
  ui::TSurface shown, drawn;
  int ticks = 0;
  RunSteps([&](int step) {
    if (step < 5) return true;  // the graphs move, drawing at once on each tick
    if (step == 5) {
      ticks = form->Counter();
      form->Timer1->SetEnabled(false);
    }
    // Once the server has read what the last tick drew.
    if (!Shown()) return step < 400;
    shown = MainWindow().Pixels();
    drawn = form->Surface();
    return false;
  });
  EXPECT_GT(ticks, 5);
  surface_test::SaveSurface(shown, "window");
  EXPECT_TRUE(surface_test::SameSurface(shown, drawn));
}

TEST_F(DemoWindowTest, ResizingTheWindowResizesTheFormAndWidensTheTileStrip) {
  constexpr int kWidth = 480, kHeight = 300;
  ui::TSurface shown, drawn;
  int strip = 0;
  RunSteps([&](int step) {
    if (step == 2) MainWindow().Resize(kWidth, kHeight);
    if (step < 3) return true;
    if (form->ClientWidth() != kWidth || form->ClientHeight() != kHeight) return step < 400;
    form->Timer1->SetEnabled(false);
    strip = form->TileImage1->Width();
    // Once the server has read what the resize and the last tick drew.
    if (!Shown()) return step < 400;
    shown = MainWindow().Pixels();
    drawn = form->Surface();
    return false;
  });
  surface_test::SaveSurface(shown, "window");
  EXPECT_EQ(strip, kWidth);
  EXPECT_EQ(drawn.Width(), kWidth);
  EXPECT_EQ(drawn.Height(), kHeight);
  EXPECT_TRUE(surface_test::SameSurface(shown, drawn));
}

// Plain forms, built by code (no form description).
class PlainWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (HasFatalFailure()) return;
    ui::TApplication::SetFormLoader({});
  }

  template <class T>
  T* CreatePlainForm() {
    T* form = nullptr;
    ui::Application().CreateForm(form);
    form->SetBounds(100, 80, 208, 127);
    form->SetCaption("Plain form");
    return form;
  }
};

// A request that names a window the server no longer has (SDL can send one while a window
// closes) gets an error reply; the program must not end over it.
TEST_F(PlainWindowTest, AnErrorAboutAGoneWindowDoesNotEndTheProgram) {
  CreatePlainForm<ui::TForm>();
  bool asked = false;
  RunSteps([&](int) {
    const XWindow window = MainWindow();
    if (window.display == nullptr) return true;
    ::Window gone = XCreateSimpleWindow(window.display, window.window, 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(window.display, gone);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gone;
    event.xclient.format = 32;
    XSendEvent(window.display, gone, False, NoEventMask, &event);
    XSync(window.display, False);  // the error arrives here, and is passed over
    asked = true;
    return false;
  });
  EXPECT_TRUE(asked);
}

TEST_F(PlainWindowTest, TimerTicksArriveAtTheirInterval) {
  constexpr int kInterval = 40, kTicks = 10;
  auto* form = CreatePlainForm<ui::TForm>();
  auto* timer = new ui::TTimer(form);
  timer->SetInterval(kInterval);
  std::vector<Clock::time_point> at;
  const Clock::time_point armed = Clock::now();
  timer->SetOnTimer([&](ui::TObject*) {
    at.push_back(Clock::now());
    if (static_cast<int>(at.size()) == kTicks) ui::Application().Terminate();
  });
  RunSteps([](int) { return true; });
  ASSERT_EQ(static_cast<int>(at.size()), kTicks);
  // Never early: the k-th tick is due k intervals after the timer was armed at the soonest (the
  // loop's clock counts whole milliseconds). A busy machine may hand any tick over late, which
  // shortens the gap to the next one, so single gaps say nothing about earliness.
  for (int k = 0; k < kTicks; ++k) {
    const double since = std::chrono::duration<double, std::milli>(at[k] - armed).count();
    EXPECT_GE(since, (k + 1) * kInterval - 2) << "tick " << k + 1;
  }
  // And not far late on the whole.
  std::vector<double> gaps;
  for (std::size_t i = 1; i < at.size(); ++i)
    gaps.push_back(std::chrono::duration<double, std::milli>(at[i] - at[i - 1]).count());
  std::sort(gaps.begin(), gaps.end());
  EXPECT_LE(gaps[gaps.size() / 2], 3 * kInterval);
}

// A handler that takes 50 ms gets one late tick after it, then the beat goes on: the ticks
// missed are not made up for in a burst.
TEST_F(PlainWindowTest, AStallGivesNoBurstOfTicksAfterIt) {
  auto* form = CreatePlainForm<ui::TForm>();
  auto* timer = new ui::TTimer(form);
  timer->SetInterval(10);
  std::vector<Clock::time_point> at;
  Clock::time_point stall_end;
  timer->SetOnTimer([&](ui::TObject*) {
    at.push_back(Clock::now());
    if (at.size() == 5) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the stall itself
      stall_end = Clock::now();
    }
    if (at.size() == 15) ui::Application().Terminate();
  });
  RunSteps([](int) { return true; }, 1000);
  ASSERT_EQ(at.size(), 15u);
  // After the stall, no more ticks than beats: the late one, then one a beat. A burst of the
  // five missed would come at once; a busy machine only makes ticks later, never more.
  const double span = std::chrono::duration<double, std::milli>(at[14] - stall_end).count();
  const int after = 10;  // the 6th to the 15th
  EXPECT_LE(after - 1, span / 10 + 1) << "10 ticks in " << span << " ms after the stall";
}

// Ctrl+C while the program is busy (here: in a timer's handler) ends it though no timer is
// left to wake the loop: SDL's handler only notes the signal, and SDL must be asked soon after.
TEST_F(PlainWindowTest, AnInterruptWhileBusyEndsTheRunWithNoTimerLeftToWakeIt) {
  auto* form = CreatePlainForm<ui::TForm>();
  auto* busy = new ui::TTimer(form);
  busy->SetInterval(1000);  // after the window's first events have settled
  Clock::time_point raised;
  busy->SetOnTimer([&](ui::TObject*) {
    busy->SetEnabled(false);
    raised = Clock::now();
    std::raise(SIGINT);
  });
  // Only bounds a failure: without a look at SDL the loop would sleep until this timer.
  auto* bound = new ui::TTimer(form);
  bound->SetInterval(30'000);
  bound->SetOnTimer([](ui::TObject*) { ui::Application().Terminate(); });
  ui::Application().Run();
  const double after = std::chrono::duration<double>(Clock::now() - raised).count();
  EXPECT_LT(after, 15) << "the interrupt ended the run only when something else woke the loop";
}

TEST(ApplicationRunTest, WithoutAWindowSystemRunRaisesAndKeepsTheForm) {
  ui::TApplication::SetFormLoader({});
  ui::TForm* form = nullptr;
  ui::Application().CreateForm(form);
  EXPECT_THROW(ui::Application().Run(), rtl::EInvalidOperation);
  EXPECT_EQ(ui::Application().MainForm(), form);
  delete form;
  EXPECT_EQ(ui::Application().MainForm(), nullptr);
}

}  // namespace
}  // namespace platform_test
